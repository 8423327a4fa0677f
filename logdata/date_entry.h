#ifndef KESTO_LOGDATA_DATE_ENTRY_H_
#define KESTO_LOGDATA_DATE_ENTRY_H_

// Dates as the operator types them and as the log stores them, turned into
// calendar dates that compare across the century: two-digit years 80-99 are
// 19xx and 00-79 are 20xx, so every date a log can hold lies in 1980-2079.

#include <optional>
#include <string_view>

namespace kesto::logdata {

struct CalendarDate {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
  // YYYYMMDD as one number: ordered as the dates are.
  int Ordinal() const { return year * 10000 + month * 100 + day; }
  auto operator<=>(const CalendarDate&) const = default;
};

// The years a log's two-digit years can hold.
inline constexpr int kFirstLogYear = 1980;
inline constexpr int kLastLogYear = 2079;

// A typed date of the forms mm-dd-yy, mm/dd/yy, mmddyy, mm-dd-yyyy,
// mm/dd/yyyy, mmddyyyy ("-" or "/" at either separator) or yyyy-mm-dd
// (leading and trailing blanks ignored) that names a calendar day; a
// four-digit year must lie in 1980-2079. Nothing otherwise.
std::optional<CalendarDate> ParseTypedDate(std::string_view text);

// True when the text has the shape of a typed date with a four-digit year
// the log cannot hold (before 1980 or after 2079).
bool TypedYearOutOfRange(std::string_view text);

// The calendar day `days` after `date` (0 to 31).
CalendarDate DaysAfter(CalendarDate date, int days);

// A stored mmddyy date that names a calendar day; nothing otherwise (blank,
// not digits, no such day).
std::optional<CalendarDate> ParseStoredDate(std::string_view mmddyy);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_DATE_ENTRY_H_
