#ifndef KESTO_PLATFORM_TIMER_H_
#define KESTO_PLATFORM_TIMER_H_

#include <cstdint>

#include "platform/forms/control.h"

namespace kesto::platform {

// Fires Timer every `interval_ms` while enabled and its form is on top. It
// ticks from the event loop's own wait, on the same thread as every event.
class Timer : public Control {
 public:
  Timer(std::string name, int interval_ms);
  bool CanFocus() const override { return false; }
  void Draw(Canvas&, int, int, bool) const override {}

  int interval_ms() const { return interval_ms_; }
  void SetInterval(int ms);
  // Enabling (re)starts the interval from now.
  void SetTimerEnabled(bool enabled);
  bool timer_enabled() const { return enabled() && interval_ms_ > 0; }
  // When the next tick is due (clock milliseconds).
  std::uint64_t due_ms() const { return due_ms_; }
  // Fires the tick if due at `now_ms`; returns whether it fired.
  bool TickIfDue(std::uint64_t now_ms);

 private:
  int interval_ms_;
  std::uint64_t due_ms_ = 0;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_TIMER_H_
