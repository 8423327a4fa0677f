#include "kesto/browse/date_key.h"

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
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  std::string key;
  if (typed.find_first_of("/-") != std::string_view::npos) {
    // mm/dd/yy or mm-dd-yy: only the eight-character form with its two
    // separators is taken; a four-digit year ("01/15/1996") would otherwise
    // be read as the year 19.
    auto separator = [](char c) { return c == '/' || c == '-'; };
    if (typed.size() != 8 || !separator(typed[2]) || !separator(typed[5])) return std::nullopt;
    key = std::string(typed.substr(6, 2)) + std::string(typed.substr(0, 2)) +
          std::string(typed.substr(3, 2));
  } else if (typed.size() == 6) {
    key = std::string(typed.substr(4, 2)) + std::string(typed.substr(0, 4));
  } else {
    return std::nullopt;
  }
  std::string_view k = key;
  if (!TwoDigits(k.substr(0, 2)) || !TwoDigits(k.substr(2, 2)) || !TwoDigits(k.substr(4, 2)))
    return std::nullopt;
  int year = FullYear(Number(k.substr(0, 2)));
  if (logdata::ValidDate(Number(k.substr(2, 2)), Number(k.substr(4, 2)), year) != 0)
    return std::nullopt;
  return key;
}

std::string WithCentury(std::string_view yymmdd) {
  std::string_view yy = yymmdd.substr(0, 2);
  if (!TwoDigits(yy)) return "00" + std::string(yymmdd);
  return std::to_string(FullYear(Number(yy)) / 100) + std::string(yymmdd);
}

std::string RecordDateKey(const logdata::LogRecord& record) {
  std::string date = logdata::GetText(record, logdata::field::Date);
  date.resize(6, ' ');
  return WithCentury(date.substr(4, 2) + date.substr(0, 4));
}

}  // namespace kesto::browse
