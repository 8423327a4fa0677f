#include "platform/devices/sound.h"

#include "platform/terminal/terminal_hooks.h"

namespace kesto::platform {
namespace {

std::vector<Tone>& Log() {
  static std::vector<Tone> log;
  return log;
}

// The log serves tests; a long session must not grow it without end.
constexpr std::size_t kMaxLoggedTones = 4096;

}  // namespace

void PlayTone(int frequency_hz, int ticks) {
  std::vector<Tone>& log = Log();
  if (log.size() >= kMaxLoggedTones) log.erase(log.begin(), log.begin() + kMaxLoggedTones / 2);
  log.push_back({frequency_hz, ticks});
  RingBell();
}

void Beep() { PlayTone(0, 0); }

void TwoToneAlarm() {
  PlayTone(800, 2);
  PlayTone(660, 2);
}

const std::vector<Tone>& ToneLog() { return Log(); }

void ClearToneLog() { Log().clear(); }

}  // namespace kesto::platform
