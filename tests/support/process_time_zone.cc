#include "tests/support/process_time_zone.h"

#include <cstdlib>
#include <ctime>

namespace kesto::test_support {

ProcessTimeZone::ProcessTimeZone() {
  if (const char* tz = std::getenv("TZ")) old_ = tz;
}

ProcessTimeZone::~ProcessTimeZone() {
  if (old_) {
    setenv("TZ", old_->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

void ProcessTimeZone::Set(const std::string& tz) {
  setenv("TZ", tz.c_str(), 1);
  tzset();
}

// POSIX counts the hours to add to local time for UTC, as the log does.
void ProcessTimeZone::SetHoursToUtc(int hours) { Set("LOG" + std::to_string(hours)); }

}  // namespace kesto::test_support
