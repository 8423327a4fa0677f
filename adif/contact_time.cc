/*
 * Reduces dates and times in three text shapes to one number, so that values from different
 * sources can be compared by subtraction. Both field converters check the digits, turn the date
 * into a day number, multiply by 1440 and add the time of day if there is one. Command line text
 * is stripped of separators, checked more strictly and then handed to the ADIF converter.
 */
#include "adif/contact_time.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kesto::adif {
namespace {

// Days since 1970-01-01 of a civil date.
long DaysFromCivil(long y, long m, long d) {
  // The year is counted from March, so a leap day falls at its end: 1970-01-01 becomes year 1969
  // with doy 306, and the sum 719468 less the constant gives 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Tests only the first n characters, so "123045" passes as a time and its seconds are ignored.
bool Digits(std::string_view s, std::size_t n) {
  return s.size() >= n && std::all_of(s.begin(), s.begin() + static_cast<long>(n),
                                      [](char c) { return c >= '0' && c <= '9'; });
}
long Num(std::string_view s) { return std::strtol(std::string(s).c_str(), nullptr, 10); }

}  // namespace

// Minutes since 1970 of an ADIF date and time; nothing when there is no date.
// `has_time` is false when the time is missing.
std::optional<long> MinutesOfAdif(std::string_view date, std::string_view time, bool& has_time) {
  if (!Digits(date, 8)) return std::nullopt;
  long minutes =
      DaysFromCivil(Num(date.substr(0, 4)), Num(date.substr(4, 2)), Num(date.substr(6, 2))) * 1440;
  has_time = Digits(time, 4);
  if (has_time) minutes += Num(time.substr(0, 2)) * 60 + Num(time.substr(2, 2));
  return minutes;
}

// The same of a stored date "mmddyy" and time "hhmm".
std::optional<long> MinutesOfStored(std::string_view date, std::string_view time, bool& has_time) {
  if (!Digits(date, 6)) return std::nullopt;
  long year = Num(date.substr(4, 2));
  // "79" gives 2079 and "80" gives 1980.
  year += year < 80 ? 2000 : 1900;
  long minutes = DaysFromCivil(year, Num(date.substr(0, 2)), Num(date.substr(2, 2))) * 1440;
  has_time = Digits(time, 4);
  if (has_time) minutes += Num(time.substr(0, 2)) * 60 + Num(time.substr(2, 2));
  return minutes;
}

std::optional<long> MinutesOfCommandLine(std::string_view text) {
  const std::size_t t = text.find('T');
  std::string date(text.substr(0, t));
  date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
  std::string time;
  if (t != std::string_view::npos) {
    time = std::string(text.substr(t + 1));
    time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
    // The exact length is tested too, because Digits() would let seconds through.
    if (time.size() != 4 || !Digits(time, 4) || Num(time.substr(0, 2)) > 23 ||
        Num(time.substr(2, 2)) > 59)
      return std::nullopt;
  }
  if (date.size() != 8 || !Digits(date, 8)) return std::nullopt;
  const long month = Num(date.substr(4, 2)), day = Num(date.substr(6, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  bool has_time = false;
  return MinutesOfAdif(date, time, has_time);
}

}  // namespace kesto::adif
