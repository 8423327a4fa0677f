// "Output to?" through the headless terminal: each button's answer, Esc, and
// the whole screen.
#include "kesto/output/labelout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/screen_text.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"

namespace kesto::output {
namespace {

namespace key = platform::key;

// The key is queued before AskOutput because that call returns only once the form has closed. A
// case with `alt` 0 sends its plain key instead of an Alt letter.
TEST(LabeloutTest, EachButtonLeavesItsAnswer) {
  platform::HeadlessSession session;
  struct Case {
    const char* what;
    int key;
    char alt;
    std::int16_t answer;
  } cases[] = {
      {"Alt+P", 0, 'p', labelout::kPrinter},
      {"Alt+D", 0, 'd', labelout::kDisk},
      {"Alt+C", 0, 'c', labelout::kCancel},
      {"Esc", key::kEscape, 0, labelout::kCancel},
      {"Enter on the first button", key::kEnter, 0, labelout::kPrinter},
  };
  for (const Case& c : cases) {
    // 77 is none of the three answers, so a form that closed without writing its state would fail
    // both checks below.
    std::int16_t state = 77;
    if (c.alt)
      session.terminal().Alt(c.alt);
    else
      session.terminal().Key(c.key);
    EXPECT_EQ(AskOutput(state), c.answer) << c.what;
    EXPECT_EQ(state, c.answer) << c.what;
  }
  // Nothing may be left in the queue: each form has to close on the one key meant for it, or the
  // next case would start with a stale key.
  EXPECT_EQ(session.terminal().pending_steps(), 0u);
}

TEST(LabeloutTest, WholeScreen) {
  platform::HeadlessSession session;
  std::string screen;
  // The screen is copied before Esc is sent, while the form is still drawn.
  session.terminal().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  std::int16_t state = 0;
  AskOutput(state);
  EXPECT_EQ(screen, test_support::WholeScreen({
                        {9, "                      ╔════════════Output to?════════════╗"},
                        {10, "                      ║                                  ║"},
                        {11, "                      ║ ►Printer ◄    Disk      Cancel   ║"},
                        {12, "                      ║                                  ║"},
                        {13, "                      ╚══════════════════════════════════╝"},
                    }));
}

}  // namespace
}  // namespace kesto::output
