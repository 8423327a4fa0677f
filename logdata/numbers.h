#ifndef KESTO_LOGDATA_NUMBERS_H_
#define KESTO_LOGDATA_NUMBERS_H_

// Numbers as text, the way the programs show and read them.

#include <string>
#include <string_view>

namespace kesto::logdata {

// A number as text with a leading blank in place of the sign of a number that
// is not negative: " 5", "-5", " 5.5", " .5" (no 0 before the point), " 0".
// Whole numbers keep all their digits ("At record 12345678"); fractions
// show up to 7 significant digits.
std::string NumberToText(double value);

// The same without the leading blank: "5", "-5", "5.5", ".5".
std::string NumberToPlainText(double value);

// The numeric value of a text: leading blanks (spaces, tabs) skipped, an
// optional sign, then digits with at most one decimal point, up to the first
// other character; 0 when there is no number.
double NumericValue(std::string_view text);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_NUMBERS_H_
