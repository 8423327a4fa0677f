#ifndef KESTO_PLATFORM_CP437_LETTERS_H_
#define KESTO_PLATFORM_CP437_LETTERS_H_

// The letters of code page 437 beyond A to Z (ü, é, Ñ, ...) as letters: their
// capitals and small forms, and the nearest code page 437 letter for a
// Unicode letter the code page lacks, so that typed or pasted text loses no
// letter ("Łukasz" is stored "Lukasz", not "ukasz").

#include <cstdint>
#include <optional>

namespace kesto::platform {

// The three below for the bytes 128-255 (ASCII, nearly every byte of a log,
// is settled inline without a call).
bool Cp437IsLetterBeyondAscii(std::uint8_t byte);
std::uint8_t Cp437ToUpperBeyondAscii(std::uint8_t byte);
std::uint8_t Cp437ToLowerBeyondAscii(std::uint8_t byte);

// True for A-Z, a-z and the code page's accented and other Latin letters.
inline bool Cp437IsLetter(std::uint8_t byte) {
  if (byte < 0x80) return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
  return Cp437IsLetterBeyondAscii(byte);
}

// The capital of a small letter where the code page has one ("ü" -> "Ü",
// "é" -> "É"); every other byte as it is ("ß", "â" have none).
inline std::uint8_t Cp437ToUpper(std::uint8_t byte) {
  if (byte < 0x80)
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
  return Cp437ToUpperBeyondAscii(byte);
}

// The small form of a capital ("Ü" -> "ü"); every other byte as it is.
inline std::uint8_t Cp437ToLower(std::uint8_t byte) {
  if (byte < 0x80)
    return byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte - 'A' + 'a') : byte;
  return Cp437ToLowerBeyondAscii(byte);
}

// The code page 437 byte for a Unicode character: its own where the code page
// has it, else the nearest letter or sign ("Ł" -> "L", "ő" -> "o", "€" -> "E",
// a curly quote -> a straight one); nothing when there is none.
std::optional<std::uint8_t> UnicodeToCp437Nearest(char32_t ch);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CP437_LETTERS_H_
