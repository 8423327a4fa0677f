#ifndef KESTO_LOGDATA_TEXT_HELPERS_H_
#define KESTO_LOGDATA_TEXT_HELPERS_H_

// The text rules every part shares: trimming, the text of a stored field up
// to its NUL, padding to a width, and the code page 437 upper-casing that
// every comparison of calls, names, places, prefixes and definition names
// uses (never the C library's, which follows the locale curses sets).

#include <cstddef>
#include <string>
#include <string_view>

namespace kesto::logdata {

// The text without leading and trailing spaces.
std::string TrimBoth(std::string_view text);
// The text without trailing spaces.
std::string_view TrimRight(std::string_view text);
// The text without leading spaces.
std::string_view TrimLeft(std::string_view text);

// A stored text up to its first NUL byte (all of it when it has none).
std::string_view UpToNul(std::string_view text);

// The text with spaces added up to `width`; a longer text is kept whole.
std::string PadToWidth(std::string_view text, std::size_t width);

// Capitalises a name or a place: the first letter of each word (a run of
// letters, code page 437's accented ones too, and digits) upper case, the rest lower case ("o'brien" -> "O'Brien",
// "3RD AVE" -> "3rd Ave"); a final " Ii", " Iii" or " Iv" after at least two
// spaces is upper-cased ("john smith iii" -> "John Smith III").
std::string NAMECAS2(std::string_view text);

// Upper-cases a call sign, a SELCAL or a key as the add form does: a to z
// become A to Z, a code page 437 letter its capital where the code page has
// one ("ü" -> "Ü"), every other byte stays.
std::string UpperCase(std::string_view text);
// The same for one character (for keys built without an allocation).
char UpperCaseChar(char c);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_TEXT_HELPERS_H_
