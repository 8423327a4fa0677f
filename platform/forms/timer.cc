#include "platform/forms/timer.h"

#include "platform/devices/clock.h"

namespace kesto::platform {

Timer::Timer(std::string name, int interval_ms)
    : Control(Kind::kTimer, std::move(name), Bounds{0, 0, 0, 0}), interval_ms_(interval_ms) {
  SetTabStop(false);
  due_ms_ = GetClock().MonotonicMs() + static_cast<std::uint64_t>(interval_ms_ > 0 ? interval_ms_ : 0);
}

void Timer::SetInterval(int ms) {
  interval_ms_ = ms;
  due_ms_ = GetClock().MonotonicMs() + static_cast<std::uint64_t>(ms > 0 ? ms : 0);
}

void Timer::SetTimerEnabled(bool enabled) {
  SetEnabled(enabled);
  if (enabled) SetInterval(interval_ms_);
}

bool Timer::TickIfDue(std::uint64_t now_ms) {
  if (!timer_enabled() || now_ms < due_ms_) return false;
  due_ms_ = now_ms + static_cast<std::uint64_t>(interval_ms_);
  if (on_timer) on_timer();
  return true;
}

}  // namespace kesto::platform
