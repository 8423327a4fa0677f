#ifndef KESTO_LOGDATA_DATE_HELPERS_H_
#define KESTO_LOGDATA_DATE_HELPERS_H_

// Date arithmetic on day numbers: day 0 is 1 January 1899, day 1 is
// 2 January 1899, and so on (negative numbers are not dates). Leap years are
// the Gregorian ones. Dates are shown as mm-dd-yy or mm-dd-yyyy (the clock's
// form) and stored in the log as mmddyy.

#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::logdata {

struct MonthDayYear {
  int month = 0;
  int day = 0;
  int year = 0;
  bool operator==(const MonthDayYear&) const = default;
};

// CALCDATE statuses.
inline constexpr int kDateMoved = 0;
inline constexpr int kDateNotValid = 2;
inline constexpr int kDateBeforeOrigin = 3;

// Three numbers read from a typed date: each after skipping blanks (codes up
// to 32), digits up to the next character, which is taken as the separator. A
// year up to 100 is windowed (80-100 -> 19xx, 0-79 -> 20xx); a longer one is
// kept. "010595" gives 10595, 0, 2000.
MonthDayYear ParseDate(std::string_view text);

// 0 when the date exists, -1 otherwise. A year below 100 gets 1900 added.
int ValidDate(int month, int day, int year);

// The day number of a date (four-digit year). REQUIRES: month 1-12 (others
// count as the nearest of the two).
std::int32_t DayNumber(int month, int day, int year);

// The date of a day number.
MonthDayYear DATER2A(std::int32_t day_number);

// Writes the date into `text` in place when it has at least 8 characters:
// month and day as two digits, each followed by the separator found at the
// third character, then the year (below 80 -> 20xx, 80-100 -> 19xx) as four
// digits when four characters remain, else two. Month 0 writes today's date
// from the clock instead.
void FormatDate(int month, int day, int year, std::string& text);

struct CalcDateResult {
  std::string date;  // the moved date in the given text's shape
  int status;        // kDateMoved, kDateNotValid or kDateBeforeOrigin
};

// Moves the date text ("mm-dd-yy", "mm/dd/yyyy", ...) by `days`, forward
// when `direction` is 0 and backward otherwise. The month, day and year are
// the numbers at the text's 1st, 4th and 7th characters; a year below 100
// gets 1900 added. The date must pass ValidDate's calendar check, except that
// dates of 1899 are accepted. The result keeps the text's separators and year width; on
// a status other than kDateMoved it is the given text.
CalcDateResult CALCDATE(std::string_view date, std::int32_t days, int direction);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_DATE_HELPERS_H_
