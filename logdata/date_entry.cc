/*
 * Turns date text into calendar dates in two steps: the shape of the text decides where the month,
 * day and year digits sit, then those digits are read, a two-digit year is windowed and the result
 * is checked. Typed and stored dates share the second step, so both obey the same year limits. A
 * failure at either step gives no date rather than a partial one.
 */
#include "logdata/date_entry.h"

#include "logdata/date_helpers.h"

namespace kesto::logdata {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Callers pass at most four characters, so the value cannot overflow.
std::optional<int> Digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

int WindowedYear(int two_digits) { return two_digits + (two_digits >= 80 ? 1900 : 2000); }

std::optional<CalendarDate> Checked(int month, int day, int year) {
  // The range test comes first because ValidDate adds 1900 to a year below 100: a typed year 0095
  // is refused here instead of passing as 1995.
  if (year < kFirstLogYear || year > kLastLogYear) return std::nullopt;
  if (ValidDate(month, day, year) != 0) return std::nullopt;
  return CalendarDate{year, month, day};
}

// A date from its month, day and year digits (two or four of the year).
std::optional<CalendarDate> FromParts(std::string_view month, std::string_view day,
                                      std::string_view year) {
  auto m = Digits(month), d = Digits(day), y = Digits(year);
  if (!m || !d || !y) return std::nullopt;
  if (year.size() == 2) return Checked(*m, *d, WindowedYear(*y));
  if (year.size() == 4) return Checked(*m, *d, *y);
  return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool IsIsoShape(std::string_view text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-';
}

// The month, day and year digits of a typed date, by its shape.
struct DateParts {
  std::string_view month, day, year;
};

std::optional<DateParts> PartsOf(std::string_view text) {
  if (IsIsoShape(text)) return DateParts{text.substr(5, 2), text.substr(8, 2), text.substr(0, 4)};
  // Eight characters can be 01-05-95 or 01051995, so separators are tried before the text is cut
  // as plain digits. Ten characters without separators end as no date.
  if (text.size() == 8 || text.size() == 10) {
    auto is_separator = [](char c) { return c == '-' || c == '/'; };
    if (is_separator(text[2]) && is_separator(text[5]))
      return DateParts{text.substr(0, 2), text.substr(3, 2), text.substr(6)};
  }
  if (text.size() == 6 || text.size() == 8)
    return DateParts{text.substr(0, 2), text.substr(2, 2), text.substr(4)};
  return std::nullopt;
}

}  // namespace

std::optional<CalendarDate> ParseTypedDate(std::string_view text) {
  auto parts = PartsOf(Trimmed(text));
  if (!parts) return std::nullopt;
  return FromParts(parts->month, parts->day, parts->year);
}

bool TypedYearOutOfRange(std::string_view text) {
  auto parts = PartsOf(Trimmed(text));
  if (!parts || parts->year.size() != 4) return false;
  auto year = Digits(parts->year);
  // Month and day need only be digits, so 99-99-1970 still reports its year.
  return year && Digits(parts->month) && Digits(parts->day) &&
         (*year < kFirstLogYear || *year > kLastLogYear);
}

CalendarDate DaysAfter(CalendarDate date, int days) {
  for (int i = 0; i < days; ++i) {
    ++date.day;
    // 31 January plus 1 is tried as 32 January, fails, and becomes 1 February; from December the
    // year moves on too, so the result can pass 2079.
    if (ValidDate(date.month, date.day, date.year) == 0) continue;
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

std::optional<CalendarDate> ParseStoredDate(std::string_view mmddyy) {
  // Characters after the sixth are ignored.
  if (mmddyy.size() < 6) return std::nullopt;
  return FromParts(mmddyy.substr(0, 2), mmddyy.substr(2, 2), mmddyy.substr(4, 2));
}

}  // namespace kesto::logdata
