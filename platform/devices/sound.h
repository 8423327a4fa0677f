#ifndef KESTO_PLATFORM_SOUND_H_
#define KESTO_PLATFORM_SOUND_H_

#include <vector>

namespace kesto::platform {

// A tone as the programs asked for it. Durations are in clock ticks (18.2 per
// second). A beep is recorded as frequency 0, duration 0.
struct Tone {
  int frequency_hz;
  int ticks;
  bool operator==(const Tone&) const = default;
};

// Sounds a tone: the terminal bell rings once (the terminal cannot play a
// frequency); the tone is also recorded for tests.
void PlayTone(int frequency_hz, int ticks);
// A short beep (refused key): bell once, recorded as {0, 0}.
void Beep();
// The two-tone alarm before error messages: 800 Hz then 660 Hz, 2 ticks each.
void TwoToneAlarm();

// The tones since the last ClearToneLog, oldest first (tests read it; only
// the newest few thousand are kept).
const std::vector<Tone>& ToneLog();
void ClearToneLog();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_SOUND_H_
