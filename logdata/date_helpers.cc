#include "logdata/date_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "logdata/numbers.h"
#include "platform/devices/clock.h"

namespace kesto::logdata {
namespace {

constexpr int kOriginYear = 1899;
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Month lengths as characters whose code minus 20 is the length.
constexpr std::string_view kMonthsCommon = "303232332323";
constexpr std::string_view kMonthsLeap = "313232332323";
constexpr std::int32_t kDaysPer400Years = 146097;

bool IsLeap(std::int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int YearLength(std::int64_t year) { return IsLeap(year) ? 366 : 365; }

// Leap years from year 1 up to and including `year` (year >= 0).
std::int64_t LeapsThrough(std::int64_t year) { return year / 4 - year / 100 + year / 400; }

// The numeric value of text from its (1-based) character `from`, as an int.
int NumberFrom(std::string_view text, std::size_t from) {
  if (text.size() < from) return 0;
  const double value = NumericValue(text.substr(from - 1));
  return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

void WriteDigits(std::string& text, std::size_t at, int value, int width) {
  char digits[8];
  const int modulus = width == 4 ? 10000 : 100;
  std::snprintf(digits, sizeof digits, "%0*d", width, ((value % modulus) + modulus) % modulus);
  text.replace(at, static_cast<std::size_t>(width), digits);
}

// The calendar check of ValidDate with a given earliest year.
bool IsCalendarDate(int month, int day, int year, int earliest_year) {
  if (year < 100) year += 1900;
  if (month < 1 || month > 12 || day < 1 || day > 32 || year < earliest_year || year > 5000) {
    return false;
  }
  return DATER2A(DayNumber(month, day, year)) == MonthDayYear{month, day, year};
}

}  // namespace

MonthDayYear ParseDate(std::string_view text) {
  int numbers[3] = {0, 0, 0};
  std::size_t i = 0;
  for (int& number : numbers) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), 999999999);
    }
    if (i < text.size()) ++i;  // the separator
    number = static_cast<int>(value);
  }
  int year = numbers[2];
  if (year <= 100) year += year >= 80 ? 1900 : 2000;
  return {numbers[0], numbers[1], year};
}

int ValidDate(int month, int day, int year) {
  return IsCalendarDate(month, day, year, 1900) ? 0 : -1;
}

std::int32_t DayNumber(int month, int day, int year) {
  month = std::clamp(month, 1, 12);
  std::int64_t days = kDaysBeforeMonth[month - 1] + (IsLeap(year) && month > 2 ? 1 : 0) + day - 1;
  if (year > kOriginYear) {
    days += std::int64_t{365} * (year - kOriginYear) + LeapsThrough(year - 1) -
            LeapsThrough(kOriginYear - 1);
  }
  return static_cast<std::int32_t>(days);
}

MonthDayYear DATER2A(std::int32_t day_number) {
  std::int64_t year = kOriginYear;
  std::int64_t remaining = day_number;
  // Whole 400-year cycles first; they leave the year-by-year walk unchanged.
  if (remaining >= kDaysPer400Years + 366) {
    const std::int64_t cycles = (remaining - 366) / kDaysPer400Years;
    year += 400 * cycles;
    remaining -= kDaysPer400Years * cycles;
  }
  while (remaining >= 365) {
    remaining -= YearLength(year);
    ++year;
  }
  if (remaining < 0) return {12, 31, static_cast<int>(year - 1)};
  remaining += 1;
  const std::string_view lengths = IsLeap(year) ? kMonthsLeap : kMonthsCommon;
  int month = 1;
  while (month < 12 && lengths[month - 1] - 20 < remaining) {
    remaining -= lengths[month - 1] - 20;
    ++month;
  }
  return {month, static_cast<int>(remaining), static_cast<int>(year)};
}

void FormatDate(int month, int day, int year, std::string& text) {
  if (text.size() < 8) return;
  if (month == 0) {
    const std::string today = platform::DateText();  // mm-dd-yyyy
    month = NumberFrom(today, 1);
    day = NumberFrom(today, 4);
    year = NumberFrom(today, 7);
  }
  const char separator = text[2];
  if (year < 80) {
    year += 2000;
  } else if (year <= 100) {
    year += 1900;
  }
  WriteDigits(text, 0, month, 2);
  text[2] = separator;
  WriteDigits(text, 3, day, 2);
  text[5] = separator;
  WriteDigits(text, 6, year, text.size() - 6 >= 4 ? 4 : 2);
}

CalcDateResult CALCDATE(std::string_view date, std::int32_t days, int direction) {
  const int month = NumberFrom(date, 1);
  const int day = NumberFrom(date, 4);
  int year = NumberFrom(date, 7);
  if (year < 100) year += 1900;
  // The dates of 1899, the year of day 0, are dates here too, so that moving
  // back from one of them can report that it would fall before day 0.
  if (!IsCalendarDate(month, day, year, kOriginYear)) return {std::string(date), kDateNotValid};
  const std::int64_t moved =
      std::int64_t{DayNumber(month, day, year)} + (direction == 0 ? days : -std::int64_t{days});
  if (moved < 0) return {std::string(date), kDateBeforeOrigin};
  // Far beyond any calendar the programs use: treated as no date at all.
  if (moved > std::numeric_limits<std::int32_t>::max()) return {std::string(date), kDateNotValid};
  const MonthDayYear result = DATER2A(static_cast<std::int32_t>(moved));
  std::string text(date);
  FormatDate(result.month, result.day, result.year, text);
  return {text, kDateMoved};
}

}  // namespace kesto::logdata
