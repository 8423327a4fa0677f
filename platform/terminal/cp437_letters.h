#ifndef KESTO_PLATFORM_CP437_LETTERS_H_
#define KESTO_PLATFORM_CP437_LETTERS_H_

// The letters of code page 437 beyond A to Z (ü, é, Ñ, ...) as letters: their
// capitals and small forms, and the nearest code page 437 letter for a
// Unicode letter the code page lacks, so that typed or pasted text loses no
// letter ("Łukasz" is stored "Lukasz", not "ukasz").

#include <cstdint>
#include <optional>

namespace kesto::platform {

// True for A-Z, a-z and the code page's accented and other Latin letters.
bool Cp437IsLetter(std::uint8_t byte);

// The capital of a small letter where the code page has one ("ü" -> "Ü",
// "é" -> "É"); every other byte as it is ("ß", "â" have none).
std::uint8_t Cp437ToUpper(std::uint8_t byte);

// The small form of a capital ("Ü" -> "ü"); every other byte as it is.
std::uint8_t Cp437ToLower(std::uint8_t byte);

// The code page 437 byte for a Unicode character: its own where the code page
// has it, else the nearest letter or sign ("Ł" -> "L", "ő" -> "o", "€" -> "E",
// a curly quote -> a straight one); nothing when there is none.
std::optional<std::uint8_t> UnicodeToCp437Nearest(char32_t ch);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CP437_LETTERS_H_
