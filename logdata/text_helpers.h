#ifndef KESTO_LOGDATA_TEXT_HELPERS_H_
#define KESTO_LOGDATA_TEXT_HELPERS_H_

// Text helpers shared by the forms: trimming and the capitalisation of names
// and places.

#include <cstddef>
#include <string>
#include <string_view>

namespace kesto::logdata {

// The text without leading and trailing spaces.
std::string TrimBoth(std::string_view text);

// Capitalises a name or a place: the first letter of each word (a run of
// letters, code page 437's accented ones too, and digits) upper case, the rest lower case ("o'brien" -> "O'Brien",
// "3RD AVE" -> "3rd Ave"); a final " Ii", " Iii" or " Iv" after at least two
// spaces is upper-cased ("john smith iii" -> "John Smith III").
std::string NAMECAS2(std::string_view text);

// Upper-cases a call sign, a SELCAL or a key as the add form does: a to z
// become A to Z, a code page 437 letter its capital where the code page has
// one ("ü" -> "Ü"), every other byte stays.
std::string UpperCase(std::string_view text);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_TEXT_HELPERS_H_
