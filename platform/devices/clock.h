#ifndef KESTO_PLATFORM_CLOCK_H_
#define KESTO_PLATFORM_CLOCK_H_

#include <cstdint>
#include <string>

namespace kesto::platform {

// Local wall-clock time broken down, as the programs read it.
struct LocalTime {
  int year = 1980;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The source of time for the whole program. Tests replace it with a
// ManualClock; timers of the forms layer tick from MonotonicMs().
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
  // The same moment in UTC. The system keeps UTC itself, so this is right
  // across summer time and in half-hour zones.
  virtual LocalTime NowUtc() const = 0;
  // Milliseconds from an arbitrary start; never goes backwards.
  virtual std::uint64_t MonotonicMs() const = 0;
};

// Reads the system clock (local time zone of the process).
class SystemClock : public Clock {
 public:
  LocalTime Now() const override;
  LocalTime NowUtc() const override;
  std::uint64_t MonotonicMs() const override;
};

// A clock that moves only when told to; both its wall time and its monotonic
// time advance together. Its time is local time in the process's time zone
// (TZ), from which NowUtc is reckoned as the system would.
class ManualClock : public Clock {
 public:
  explicit ManualClock(LocalTime start = {1996, 1, 1, 12, 0, 0});
  LocalTime Now() const override;
  LocalTime NowUtc() const override;
  std::uint64_t MonotonicMs() const override { return ms_; }
  void Set(LocalTime time);
  void AdvanceMs(std::uint64_t ms);

 private:
  std::int64_t epoch_seconds_;  // wall time, seconds since 1970 as if UTC
  std::uint64_t ms_ = 0;
  std::uint64_t sub_second_ms_ = 0;
};

// The program's clock: a SystemClock unless one was installed.
const Clock& GetClock();
// Installs `clock` (not owned; nullptr restores the system clock).
void SetClock(const Clock* clock);

// The hours to add to local time for UTC at this moment (Germany in winter
// -1, New York in winter 5, India -5.5), from the system's own zone rules.
double UtcOffsetHours();

// Today's date as "mm-dd-yyyy" and the time of day as "hh:mm:ss", local time.
std::string DateText();
std::string TimeText();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CLOCK_H_
