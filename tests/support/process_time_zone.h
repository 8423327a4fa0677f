#ifndef KESTO_TESTS_SUPPORT_PROCESS_TIME_ZONE_H_
#define KESTO_TESTS_SUPPORT_PROCESS_TIME_ZONE_H_

#include <optional>
#include <string>

namespace kesto::test_support {

// The process's time zone (TZ) for as long as it lives: the clock reckons UTC
// from it as the system does. Puts the old setting back when it goes.
class ProcessTimeZone {
 public:
  ProcessTimeZone();
  ~ProcessTimeZone();
  ProcessTimeZone(const ProcessTimeZone&) = delete;
  ProcessTimeZone& operator=(const ProcessTimeZone&) = delete;

  // A POSIX TZ text ("EST5", "CET-1CEST,M3.5.0,M10.5.0/3", "IST-5:30").
  void Set(const std::string& tz);
  // The zone where UTC is local time plus `hours` all year (no summer time),
  // as a log set up with that offset means it.
  void SetHoursToUtc(int hours);

 private:
  std::optional<std::string> old_;
};

}  // namespace kesto::test_support

#endif  // KESTO_TESTS_SUPPORT_PROCESS_TIME_ZONE_H_
