/*
 * Turns text of unknown encoding into code page 437 in two steps. The bytes are first decoded as
 * strict UTF-8; if any sequence fails, the whole text is taken as Latin-1, never a mixture of
 * both. The code points are then mapped one by one while blanks are squeezed.
 */
#include "callbook/text_cp437.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/terminal/cp437_letters.h"

namespace kesto::callbook {
namespace {

// The code points of `text` as UTF-8, or nothing when it is not valid UTF-8
// (overlong forms, surrogates and truncated sequences count as invalid).
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<std::uint8_t>(text[i]);
    int extra;
    char32_t ch;
    if (b < 0x80) {
      extra = 0;
      ch = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      ch = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      ch = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      ch = b & 0x07;
    } else {
      return std::nullopt;
    }
    // The last continuation byte must lie inside the text: with i = 2, extra = 1 and size 3, index
    // 3 is past the end.
    if (i + extra >= text.size() && extra > 0) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<std::uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      ch = (ch << 6) | (c & 0x3F);
    }
    // Smallest code point for each count of extra bytes. C0 80 decodes to 0 with one extra byte,
    // below 80h, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
      return std::nullopt;
    out.push_back(ch);
    i += extra + 1;
  }
  return out;
}

}  // namespace

std::string ToCp437(std::string_view text) {
  std::vector<char32_t> chars;
  if (auto utf8 = DecodeUtf8(text)) {
    chars = std::move(*utf8);
  } else {
    chars.reserve(text.size());
    for (char c : text) chars.push_back(static_cast<std::uint8_t>(c));  // Latin-1
  }
  std::string out;
  out.reserve(chars.size());
  bool blank = false;
  for (char32_t ch : chars) {
    if (ch == ' ' || ch == '\t' || ch == 0xA0) {
      // A blank is only remembered here and written before the next kept character, so leading and
      // trailing ones vanish.
      blank = !out.empty();
      continue;
    }
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) continue;
    std::optional<std::uint8_t> byte = platform::UnicodeToCp437Nearest(ch);
    if (!byte) continue;
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace kesto::callbook
