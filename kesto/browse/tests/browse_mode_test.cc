// The browse-mode choice and its loop with the real browse windows.
#include <gmock/gmock.h>

#include "kesto/browse/brwsemod.h"
#include "kesto/browse/tests/browse_fixture.h"
#include "platform/devices/sound.h"
#include "platform/terminal/terminal_hooks.h"

namespace kesto::browse::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class BrowseModeTest : public BrowseTest {};

TEST_F(BrowseModeTest, TheAlarmIs800Then600AndRingsTheBellOnceEach) {
  int bells = 0;
  platform::TerminalHooks hooks;
  // The hook holds a reference to the local counter, so it has to be removed before the test
  // returns.
  hooks.bell = [&] { ++bells; };
  platform::InstallTerminalHooks(hooks);
  platform::ClearToneLog();
  BrowseModeAlarm();
  EXPECT_EQ(platform::ToneLog(), (std::vector<platform::Tone>{{800, 2}, {600, 2}}));
  EXPECT_EQ(bells, 2);
  platform::ClearTerminalHooks();
}

TEST_F(BrowseModeTest, EachButtonLeavesItsFormState) {
  struct Case {
    const char* what;
    char alt;  // 0: Esc
    std::int16_t state;
  };
  const Case cases[] = {
      {"Call sign", 'c', 0}, {"Date", 'd', 1}, {"Name", 'n', 3},
      {"Qth", 'q', 4},       {"Exit", 'e', 2}, {"Esc", 0, 2},
  };
  for (const Case& c : cases) {
    // No case expects 77, so a form that leaves the state untouched fails in every pass.
    session().form_state = 77;
    session().colours[session::kFormBackColour] = 3;
    Brwsemod form(session());
    std::string screen;
    // Queued ahead of the closing key, so the screen is captured while ShowModal still has the
    // form up.
    term().Then([&](auto& t) { screen = t.ScreenText(); });
    if (c.alt)
      term().Alt(c.alt);
    else
      term().Key(key::kEscape);
    form.ShowModal();
    EXPECT_EQ(session().form_state, c.state) << c.what;
    EXPECT_THAT(screen, HasSubstr("Select Browse Mode")) << c.what;
    for (const char* caption : {"Call sign", "Date", "Name", "Qth", "Exit"})
      EXPECT_THAT(screen, HasSubstr(caption)) << c.what;
  }
}

// Name, then call twice without a return to the menu, then date (cancelled
// in its date entry), then Exit.
TEST_F(BrowseModeTest, TheLoopRunsTheChosenBrowsesUntilExit) {
  MakeLog({{"K1ABC", "Ann", "Boston"}, {"G3XYZ", "Bob", "Leeds"}});
  std::vector<std::string> titles;
  auto title = [&](auto& t) { titles.push_back(t.ScreenText()); };
  // The whole script is queued before the loop starts, and each window takes its steps from the
  // front. The order must therefore match the windows as they open, and each title is captured
  // before the key that closes its window.
  term().Alt('n').Then(title).Key(key::kEscape);
  term().Alt('c').Then(title).Key(key::kEscape);
  term().Alt('c').Then(title).Key(key::kDown).Key(key::kEscape);
  // Alt+C goes to the date entry here and closes it; the capture after it shows the mode choice
  // again, not the call browse.
  term().Alt('d').Then(title).Alt('c');
  term().Then(title).Alt('e');
  BrowseModeLoop(session());
  // Steps left over would mean the loop ended before the final Alt+E.
  EXPECT_EQ(term().pending_steps(), 0u);
  // An assertion that stops the test, because the checks below index titles up to 4.
  ASSERT_EQ(titles.size(), 5u);
  EXPECT_THAT(titles[0], HasSubstr("Browse Log File by Name"));
  EXPECT_THAT(titles[1], HasSubstr("Browse Log File by Call"));
  EXPECT_THAT(titles[2], HasSubstr("Browse Log File by Call"));
  EXPECT_THAT(titles[3], HasSubstr("Browse Log File by Date"));  // the date entry
  EXPECT_THAT(titles[4], HasSubstr("Select Browse Mode"));
  // Tones lists what was sounded since the fixture started, so an empty text means the whole run
  // was silent, the cancelled date entry included.
  EXPECT_EQ(Tones(), "");
}

}  // namespace
}  // namespace kesto::browse::testing
