/*
 * Supplies the date and time from a replaceable clock. Callers go through GetClock, which gives
 * the installed clock or else the system's; DateText, TimeText and UtcOffsetHours all read it that
 * way. ManualClock keeps its wall time as a count of seconds, converted to and from calendar
 * fields by ToEpochSeconds and FromEpochSeconds.
 */
#include "platform/devices/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kesto::platform {
namespace {

const Clock* installed_clock = nullptr;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end: January and February belong to
  // the year before. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
  // 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalTime BrokenDown(const std::tm& tm) {
  // std::tm counts years from 1900 and months from 0, so 96 and 0 become 1996 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalTime FromEpochSeconds(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // gmtime_r applies no time zone, which makes this the exact reverse of ToEpochSeconds.
  gmtime_r(&t, &tm);
  return BrokenDown(tm);
}

std::int64_t ToEpochSeconds(const LocalTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

LocalTime SystemClock::NowUtc() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return BrokenDown(tm);
}

LocalTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return BrokenDown(tm);
}

std::uint64_t SystemClock::MonotonicMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(LocalTime start) : epoch_seconds_(ToEpochSeconds(start)) {}

LocalTime ManualClock::Now() const { return FromEpochSeconds(epoch_seconds_); }

LocalTime ManualClock::NowUtc() const {
  LocalTime local = Now();
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // the zone's rules decide
  // mktime reads the fields as local time in the process's zone and gives the true moment, which
  // is then broken down as UTC.
  std::time_t moment = mktime(&tm);
  std::tm utc{};
  gmtime_r(&moment, &utc);
  return BrokenDown(utc);
}

void ManualClock::Set(LocalTime time) { epoch_seconds_ = ToEpochSeconds(time); }

void ManualClock::AdvanceMs(std::uint64_t ms) {
  ms_ += ms;
  // Carries the part below a second to the next call: two steps of 1500 ms add 1 and then 2
  // seconds, not 1 and 1.
  sub_second_ms_ += ms;
  epoch_seconds_ += static_cast<std::int64_t>(sub_second_ms_ / 1000);
  sub_second_ms_ %= 1000;
}

const Clock& GetClock() {
  static const SystemClock system_clock;
  return installed_clock ? *installed_clock : system_clock;
}

void SetClock(const Clock* clock) { installed_clock = clock; }

double UtcOffsetHours() {
  const Clock& clock = GetClock();
  LocalTime local = clock.Now();
  LocalTime utc = clock.NowUtc();
  // UTC less local, so zones east of Greenwich are negative. For India -19800 seconds gives
  // (-19800 - 450) / 900 = -22 quarters, or -5.5 hours; the 450 makes the division round to the
  // nearest quarter on both sides of zero.
  std::int64_t seconds = ToEpochSeconds(utc) - ToEpochSeconds(local);
  // Offsets are whole quarter hours; the two readings may straddle a second.
  std::int64_t quarters = (seconds + (seconds >= 0 ? 450 : -450)) / 900;
  return static_cast<double>(quarters) / 4.0;
}

std::string DateText() {
  LocalTime t = GetClock().Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month, t.day, t.year);
  return text;
}

std::string TimeText() {
  LocalTime t = GetClock().Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

}  // namespace kesto::platform
