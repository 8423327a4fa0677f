/*
 * Turns typed and stored dates into text keys whose character order is date order. Both forms are
 * put year first, and the century goes in front where years on both sides of 2000 are compared.
 */
#include "kesto/browse/date_key.h"

#include "logdata/date_entry.h"
#include "logdata/date_helpers.h"

namespace kesto::browse {
namespace {

bool TwoDigits(std::string_view s) {
  return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

int Number(std::string_view two) { return (two[0] - '0') * 10 + (two[1] - '0'); }

int FullYear(int yy) { return yy >= 80 ? 1900 + yy : 2000 + yy; }

}  // namespace

std::optional<std::string> DateKeyFromText(std::string_view typed) {
  std::optional<logdata::CalendarDate> date = logdata::ParseTypedDate(typed);
  if (!date) return std::nullopt;
  auto two = [](int n) {
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
  };
  return two(date->year % 100) + two(date->month) + two(date->day);
}

std::string WithCentury(std::string_view yymmdd) {
  std::string_view yy = yymmdd.substr(0, 2);
  if (!TwoDigits(yy)) return "00" + std::string(yymmdd);
  // "991231" gives 1999 / 100 = 19 and so "19991231"; "000101" gives "20000101".
  return std::to_string(FullYear(Number(yy)) / 100) + std::string(yymmdd);
}

std::string RecordDateKey(const logdata::LogRecord& record) {
  std::string date = logdata::GetText(record, logdata::field::Date);
  // Six characters are needed for the substr calls below; an empty date becomes six spaces and
  // ends up behind "00".
  date.resize(6, ' ');
  return WithCentury(date.substr(4, 2) + date.substr(0, 4));
}

}  // namespace kesto::browse
