// The clock's UTC: reckoned from local time by the process's zone rules, as
// the system keeps it (whole-hour, summer-time and half-hour zones).
#include "platform/devices/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>


namespace kesto::platform {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  ~ClockTest() override {
    // The installed clock is a local of the test and is gone by now, so the pointer to it is
    // dropped.
    SetClock(nullptr);
    if (old_tz_) {
      setenv("TZ", old_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Makes the C library read TZ again; changing the variable alone need not reach its zone
    // rules.
    tzset();
  }
  void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  // Copied before a test calls Zone, because setenv may invalidate the pointer getenv returned.
  // Empty means TZ was not set.
  std::optional<std::string> old_tz_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

// The offset is what is added to local time to get UTC, so zones west of Greenwich are positive:
// 18:30 in EST5 plus 5 is 23:30, and 12:00 in IST minus 5.5 is 6:30. Two cases cross a year's end,
// one in each direction.
TEST_F(ClockTest, ManualClockUtcAndOffsetFollowTheZone) {
  struct Case {
    const char* tz;
    LocalTime local;
    LocalTime utc;
    double offset;
  } cases[] = {
      {"EST5", {2026, 3, 14, 18, 30, 0}, {2026, 3, 14, 23, 30, 0}, 5},
      {"LOG7", {1995, 12, 31, 18, 30, 0}, {1996, 1, 1, 1, 30, 0}, 7},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 7, 1, 12, 0, 0}, {2026, 7, 1, 10, 0, 0}, -2},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 1, 1, 0, 30, 0}, {2025, 12, 31, 23, 30, 0}, -1},
      {"IST-5:30", {2026, 12, 24, 12, 0, 0}, {2026, 12, 24, 6, 30, 0}, -5.5},
      {"UTC0", {2000, 2, 29, 23, 59, 59}, {2000, 2, 29, 23, 59, 59}, 0},
  };
  for (const Case& c : cases) {
    Zone(c.tz);
    ManualClock clock(c.local);
    SetClock(&clock);
    LocalTime utc = GetClock().NowUtc();
    EXPECT_EQ(utc.year, c.utc.year) << c.tz;
    EXPECT_EQ(utc.month, c.utc.month) << c.tz;
    EXPECT_EQ(utc.day, c.utc.day) << c.tz;
    EXPECT_EQ(utc.hour, c.utc.hour) << c.tz;
    EXPECT_EQ(utc.minute, c.utc.minute) << c.tz;
    EXPECT_EQ(UtcOffsetHours(), c.offset) << c.tz;
  }
}

TEST_F(ClockTest, SystemClockUtcIsTheSystemsOwn) {
  // Five and a half hours ahead, so local time passed off as UTC would show a different hour.
  Zone("IST-5:30");
  SystemClock clock;
  std::time_t before = std::time(nullptr);
  LocalTime utc = clock.NowUtc();
  std::tm tm{};
  gmtime_r(&before, &tm);
  EXPECT_EQ(utc.year, tm.tm_year + 1900);
  EXPECT_EQ(utc.day, tm.tm_mday);
  EXPECT_EQ(utc.hour, tm.tm_hour);  // the system's UTC, not the local time
}

}  // namespace
}  // namespace kesto::platform
