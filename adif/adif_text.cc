/*
 * Converts text in both directions: to ASCII by table, to an escaped form that can be undone
 * exactly, and from the mixed encodings of field values to code page 437. EscapedText() and
 * UnescapeText() must agree on which bytes are escaped. Where a byte is 128 or more,
 * Cp437OfValue() tries Utf8At(), falls back to Latin-1, and hands the character to NearestCp437(),
 * which sets `replaced` when there is no exact match.
 */
#include "adif/adif_text.h"

#include <optional>

#include "platform/terminal/cp437.h"

namespace kesto::adif {
namespace {

// ASCII likenesses of code page 437 bytes 128 to 255, in order.
constexpr std::string_view kHighAscii[128] = {
    "C",  "u",  "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "A", "A",  // 80
    "E",  "ae", "AE", "o", "o", "o", "u", "u", "y", "O", "U", "c", "L", "Y", "Pt", "f",  // 90
    "a",  "i",  "o", "u", "n", "N", "a", "o", "?", "-", "-", "1/2", "1/4", "!", "\"", "\"",  // A0
    "#",  "#",  "#", "|", "+", "+", "+", "+", "+", "+", "|", "+", "+", "+", "+", "+",  // B0
    "+",  "+",  "+", "+", "-", "+", "+", "+", "+", "+", "+", "+", "+", "=", "+", "+",  // C0
    "+",  "+",  "+", "+", "+", "+", "+", "+", "+", "+", "+", "#", "#", "#", "#", "#",  // D0
    "a",  "ss", "G", "p", "S", "s", "u", "t", "F", "T", "O", "d", "oo", "f", "e", "n",  // E0
    "=",  "+-", ">=", "<=", "?", "?", "/", "~", "o", ".", ".", "v", "n", "2", "#", " ",  // F0
};

// Base letters of U+0100 to U+017F (Latin Extended-A), which code page 437
// mostly lacks.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// With one letter too few, the index ch - 0x100, which goes up to 127, would run off the end.
static_assert(kLatinExtendedA.size() == 128);

// The nearest code page 437 text of a Unicode character.
std::string NearestCp437(char32_t ch, bool& replaced) {
  if (ch < 32 || ch == 127) return " ";
  if (ch < 127) return std::string(1, static_cast<char>(ch));
  // A result below 128 counts as no match, so a lookup never puts a control byte in the text.
  if (std::optional<std::uint8_t> b = platform::UnicodeToCp437(ch); b && *b >= 128)
    return std::string(1, static_cast<char>(*b));
  // Reached only without an exact match; control characters turned into blanks above do not count
  // as replaced.
  replaced = true;
  if (ch >= 0x100 && ch <= 0x17F) return std::string(1, kLatinExtendedA[ch - 0x100]);
  // Letters such as U+00C4 are not listed because code page 437 has them and the lookup above has
  // already returned.
  switch (ch) {
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: return "A";
    case 0xC8: case 0xCA: case 0xCB: return "E";
    case 0xCC: case 0xCD: case 0xCE: case 0xCF: return "I";
    case 0xD2: case 0xD3: case 0xD4: case 0xD5: case 0xD8: return "O";
    case 0xD9: case 0xDA: case 0xDB: return "U";
    case 0xDD: return "Y";
    case 0xE3: return "a";
    case 0xF5: case 0xF8: return "o";
    case 0xFD: return "y";
    case 0x20AC: return "E";
    case 0x2018: case 0x2019: return "'";
    case 0x201C: case 0x201D: return "\"";
    case 0x2013: case 0x2014: return "-";
    case 0x2026: return "...";
    default: return "?";
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes one UTF-8 sequence at `i`; 0 when the bytes there are not one.
std::size_t Utf8At(std::string_view s, std::size_t i, char32_t& ch) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  std::size_t n;
  // 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF are continuation bytes, so
  // none of them leads a sequence.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    ch = lead & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: for C5 81, 5 shifted by six is 0x140, and the 1 makes it
    // U+0141.
    ch = (ch << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not UTF-8.
  if ((n == 3 && ch < 0x800) || (n == 4 && (ch < 0x10000 || ch > 0x10FFFF)) ||
      (ch >= 0xD800 && ch <= 0xDFFF))
    return 0;
  return n;
}

}  // namespace

bool IsPrintableAscii(std::string_view text) {
  for (char c : text)
    if (c < 32 || c > 126) return false;
  return true;
}

std::string AsciiOf(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127)
      out += c;
    else if (b >= 128)
      out += kHighAscii[b - 128];
    else
      out += ' ';
  }
  return out;
}

std::string EscapedText(std::string_view cp437) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    // Escaping "%" itself, as "%25", makes each "%" in the result the start of an escape, so it
    // can be undone without doubt.
    if (b >= 32 && b < 127 && c != '%') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

bool UnescapeText(std::string_view escaped, std::string& cp437) {
  // On false this holds what was decoded before the fault, so callers must look at the result
  // first.
  cp437.clear();
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '%') {
      if (escaped[i] < 32 || escaped[i] > 126) return false;  // not EscapedText's
      cp437 += escaped[i];
      continue;
    }
    // Both digits must be there: for "%8" at the end, i + 2 equals the size and the text is
    // refused.
    if (i + 2 >= escaped.size()) return false;
    const int hi = HexDigit(escaped[i + 1]), lo = HexDigit(escaped[i + 2]);
    // A stored text ends at its NUL, so no exact text holds one.
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    cp437 += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// `replaced` is set but never cleared, so one flag can gather the answer over several values; the
// caller starts it at false.
std::string Cp437OfValue(std::string_view value, bool& replaced) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    std::size_t plain = i;  // printable ASCII goes over as it is, a run at once
    while (plain < value.size() && static_cast<unsigned char>(value[plain]) >= 32 &&
           static_cast<unsigned char>(value[plain]) < 127)
      ++plain;
    if (plain > i) {
      out.append(value.substr(i, plain - i));
      i = plain;
      continue;
    }
    const auto b = static_cast<unsigned char>(value[i]);
    char32_t ch = b;  // Latin-1 unless it is UTF-8
    std::size_t n = b >= 128 ? Utf8At(value, i, ch) : 0;
    if (n == 0) {
      // Utf8At() may have left a partial value in ch: a lone E9 at the end leaves 9, so the byte
      // is put back, read as U+00E9, and only that one byte is used up.
      ch = b;
      n = 1;
    }
    out += NearestCp437(ch, replaced);
    i += n;
  }
  return out;
}

}  // namespace kesto::adif
