#include "platform/terminal/cp437_letters.h"

#include <string_view>

#include "platform/terminal/cp437.h"

namespace kesto::platform {
namespace {

// Latin-1's letters U+00C0-U+00FF reduced to A-Z (× and ÷ to x and /).
constexpr std::string_view kLatin1Letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
// Latin Extended-A, U+0100-U+017F, each reduced to its base letter.
constexpr std::string_view kExtendedALetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

struct Sign {
  char32_t unicode;
  char nearest;
};
constexpr Sign kSigns[] = {
    {0x0218, 'S'}, {0x0219, 's'}, {0x021A, 'T'}, {0x021B, 't'},  // Romanian comma below
    {0x20AC, 'E'},                                               // the euro sign
    {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''}, {0x201C, '"'}, {0x201D, '"'},
    {0x201E, '"'}, {0x2010, '-'}, {0x2011, '-'}, {0x2012, '-'}, {0x2013, '-'},
    {0x2014, '-'}, {0x2026, '.'}, {0x00A0, ' '}, {0x202F, ' '},
};

// The Unicode letter of a byte when it is one of Latin-1's letters.
std::optional<char32_t> Latin1Letter(std::uint8_t byte) {
  if (byte < 0x80) return std::nullopt;
  const char32_t u = Cp437ToUnicode(byte);
  if (u < 0xC0 || u > 0xFF || u == 0xD7 || u == 0xF7) return std::nullopt;
  return u;
}

std::uint8_t Cp437OrSame(char32_t u, std::uint8_t byte) {
  std::optional<std::uint8_t> b = UnicodeToCp437(u);
  return b ? *b : byte;
}

}  // namespace

bool Cp437IsLetterBeyondAscii(std::uint8_t byte) { return Latin1Letter(byte).has_value(); }

std::uint8_t Cp437ToUpperBeyondAscii(std::uint8_t byte) {
  std::optional<char32_t> u = Latin1Letter(byte);
  // Small letters are U+00E0-U+00FE; ß (U+00DF) and ÿ have no Latin-1 capital.
  if (!u || *u < 0xE0 || *u == 0xFF) return byte;
  return Cp437OrSame(*u - 0x20, byte);
}

std::uint8_t Cp437ToLowerBeyondAscii(std::uint8_t byte) {
  std::optional<char32_t> u = Latin1Letter(byte);
  if (!u || *u >= 0xDF) return byte;
  return Cp437OrSame(*u + 0x20, byte);
}

std::optional<std::uint8_t> UnicodeToCp437Nearest(char32_t ch) {
  if (std::optional<std::uint8_t> own = UnicodeToCp437(ch)) return own;
  auto letter = [](char c) { return static_cast<std::uint8_t>(c); };
  if (ch >= 0xC0 && ch <= 0xFF) return letter(kLatin1Letters[ch - 0xC0]);
  if (ch >= 0x100 && ch <= 0x17F) return letter(kExtendedALetters[ch - 0x100]);
  for (const Sign& s : kSigns)
    if (s.unicode == ch) return letter(s.nearest);
  return std::nullopt;
}

}  // namespace kesto::platform
