/*
 * Checks what the sound functions write to the tone log and how often they ring the terminal bell.
 * Nothing is listened to: the bell hook is a counter and the log is compared with the expected
 * tones. Log and hooks outlast a test, so each test clears the log before it plays.
 */
#include "platform/devices/sound.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/terminal/terminal_hooks.h"

namespace kesto::platform {
namespace {

TEST(SoundTest, TonesAreLoggedAndRingTheBellOnceEach) {
  int bells = 0;
  TerminalHooks hooks;
  // The hook refers to a local variable, so it must be removed before this test returns.
  hooks.bell = [&] { ++bells; };
  InstallTerminalHooks(hooks);

  struct Case {
    const char* name;
    std::function<void()> play;
    std::vector<Tone> expected;
  };
  const std::vector<Case> cases = {
      {"two-tone alarm", TwoToneAlarm, {{800, 2}, {660, 2}}},
      {"beep", Beep, {{0, 0}}},
      {"tone", [] { PlayTone(1200, 9); }, {{1200, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearToneLog();
    bells = 0;
    c.play();
    EXPECT_EQ(ToneLog(), c.expected);
    EXPECT_EQ(bells, static_cast<int>(c.expected.size()));
  }
  ClearTerminalHooks();
  ClearToneLog();
  EXPECT_TRUE(ToneLog().empty());
}

TEST(SoundTest, ToneWithoutATerminalIsStillLogged) {
  ClearTerminalHooks();
  ClearToneLog();
  TwoToneAlarm();
  EXPECT_EQ(ToneLog().size(), 2u);
}

TEST(SoundTest, LongSessionKeepsTheNewestTones) {
  ClearToneLog();
  for (int i = 0; i < 10000; ++i) PlayTone(i, 1);
  ASSERT_FALSE(ToneLog().empty());
  EXPECT_LE(ToneLog().size(), 4096u);
  EXPECT_EQ(ToneLog().back(), (Tone{9999, 1}));
  // Tone i has frequency i, so with n tones kept the oldest is 10000 - n: a log of 4096 would
  // begin at 5904.
  EXPECT_EQ(ToneLog().front().frequency_hz, 10000 - static_cast<int>(ToneLog().size()));
}

}  // namespace
}  // namespace kesto::platform
