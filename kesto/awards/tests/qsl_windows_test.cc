// The QSL menu, the statistics window and the outstanding-requests window
// through the headless terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/idx.h"
#include "kesto/awards/qsl.h"
#include "logbook/qsl_delta.h"
#include "kesto/awards/qsl_figures.h"
#include "logbook/qsl_stats_file.h"
#include "kesto/awards/qslrqsts.h"
#include "kesto/awards/qslstats.h"
#include "kesto/awards/tests/award_log_fixture.h"
#include "platform/files/file_names.h"
#include "platform/terminal/input_event.h"
#include "platform/forms/list_box.h"
#include "platform/forms/ui.h"
#include "tests/support/headless_kesto.h"

namespace kesto::awards {
namespace {

using namespace ::kesto::logbook;  // the QSL statistics file and its update

namespace key = platform::key;
using platform::HeadlessTerminal;

using test_support::FocusedName;
using test_support::TopName;

// The whole screens, as an operator sees them.
const char kMenuScreen[] = R"(
                                                                                
                                                                                
                                                                                
                                                                                
                      ╔═══════════════QSLs═══════════════╗                      
                      ║                                  ║                      
                      ║   ► Statistics ◄   Received QSL  ║                      
                      ║                    statistics    ║                      
                      ║                                  ║                      
                      ║      Requests      Outstanding   ║                      
                      ║                    QSL Requests  ║                      
                      ║                                  ║                      
                      ║        WAS         Worked All    ║                      
                      ║                    States        ║                      
                      ║                                  ║                      
                      ║        DXCC        DX Century    ║                      
                      ║                    Club          ║                      
                      ║                                  ║                      
                      ║        Exit                      ║                      
                      ║                                  ║                      
                      ╚══════════════════════════════════╝                      
                                                                                
                                                                                
                                                                                
                                                                                )";

// The expected picture for the counters set in TheStatisticsScreen. Left figures are DX and right
// ones US, contacts before cards. The five-digit DX counts push their text right up to the US
// column, so this also checks that the widest figures fit without overwriting it.
const char kStatisticsScreen[] = R"(
╔════════════════════════════════QSL Statistics════════════════════════════════╗
║                                                                              ║
║     DX QSOs/QSLs          US QSOs/QSLs           Waiting for cards=1021      ║
║                                                                              ║
║   160 meters=30037/1010 160 meters=1023/1000     Requested cards=1020        ║
║                                                                              ║
║    80 meters=30037/1011  80 meters=1024/1001                                 ║
║                                                  Total DX QSOs=300375        ║
║    40 meters=30037/1012  40 meters=1025/1002                                 ║
║                                                  Total US QSOs=10275         ║
║    30 meters=30037/1013  30 meters=1026/1003                                 ║
║                                                                              ║
║    20 meters=30037/1014  20 meters=1027/1004     Total DX QSLs rcvd=10145    ║
║                                                                              ║
║    17 meters=30037/1015  17 meters=1028/1005     Total US QSLs rcvd=10045    ║
║                                                                              ║
║    15 meters=30037/1016  15 meters=1029/1006       Use WAS and DXCC          ║
║                                                    for accurate              ║
║    12 meters=30037/1017  12 meters=1030/1007       figures.                  ║
║                                                                              ║
║    10 meters=30037/1018  10 meters=1031/1008          ►  Done  ◄             ║
║                                                                              ║
║      Unknown=30042/1019    Unknown=1032/1009                                 ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝)";

// The expected picture for three index keys of which just DL1ABC is outstanding. The end line
// follows directly after it, and Done is drawn without its focus arrows because the list has the
// focus.
const char kRequestsScreen[] = R"(
                                                                                
╔═══════════════════════════Outstanding QSL Requests═══════════════════════════╗
║                                                                              ║
║ 12/31/95   23:59   DL1ABC       You want QSL                                 ║
║ >>>>>>>>>>>>>>>>>>>>>>>>>>>>> End of requests <<<<<<<<<<<<<<<<<<<<<<<<<<<<<  ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                    Done                                      ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝
                                                                                )";

// A raw string's text without the line break after its opening.
std::string Screen(const char* raw) { return std::string(raw + 1); }

// Builds on the award log fixture, which supplies the log, the session and the scripted terminal.
// ShowModal does not return until the window closes, so each test queues its keys and checks
// beforehand and looks at the results afterwards.
class QslWindowsTest : public testing::AwardLogTest {
 protected:
  // QSL.IDX with `entries` (call, record).
  static void MakeQslIndex(const std::vector<std::pair<const char*, std::int32_t>>& entries) {
    // The index is made, filled and closed again before a window is shown, so the slot is free and
    // the keys are in the file when the window wants them.
    index::IdxCreate("QSL.IDX", 0, kQslIndexSlot);
    for (const auto& [call, record] : entries) index::IdxAdd(call, record, kQslIndexSlot);
    index::IdxClose(kQslIndexSlot);
  }
};

TEST_F(QslWindowsTest, TheMenuOpensEachWindowAndExitLeavesZero) {
  std::vector<std::string> tops;
  // Runs in the middle of the script, while a window is open, and records which form is on top at
  // that moment. Called after ShowModal it would see none of them.
  auto note = [&](HeadlessTerminal&) { tops.push_back(TopName()); };
  term().Alt('s').Then(note).Alt('d');           // statistics, Done
  term().Alt('r').Then(note).Key(key::kEscape);  // requests, Esc
  // WAS and DXCC first ask for the mode, so the form on top is Mode. Leaving that question, by
  // Cancel here and by Esc for DXCC, also closes the window behind it, and the next key reaches
  // the menu again.
  term().Alt('w').Then(note).Alt('n');           // WAS: Mode, whose Cancel closes it
  term().Alt('d').Then(note).Key(key::kEscape);  // DXCC: Mode, Esc closes it
  // Noted once more with no window open: the menu itself must be back on top before Exit is
  // chosen.
  term().Then(note).Alt('e');
  // A value the menu would not leave by itself, so the 0 checked at the end proves that Exit set
  // it.
  session().form_state = 77;
  Qsl menu(session());
  menu.ShowModal();
  // Nothing left over means each scripted key was taken. A window that closed early or swallowed a
  // key would otherwise go unnoticed.
  EXPECT_EQ(term().pending_steps(), 0u);
  EXPECT_EQ(tops, (std::vector<std::string>{"Qslstats", "Qslrqsts", "Mode", "Mode", "Qsl"}));
  EXPECT_EQ(session().form_state, 0);
}

TEST_F(QslWindowsTest, TheMenuScreen) {
  std::string screen;
  // The picture is taken before Esc is sent, since the menu is gone once ShowModal returns.
  // Statistics has the focus arrows because no key has moved the focus yet.
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  session().form_state = 77;
  Qsl menu(session());
  menu.ShowModal();
  EXPECT_EQ(screen, Screen(kMenuScreen));
  EXPECT_EQ(session().form_state, 0);  // Esc is Exit
}

// Distinct counters in every place, a DX total past 16 bits.
TEST_F(QslWindowsTest, TheStatisticsScreen) {
  QslCounters w{};
  // Each counter is 1000 plus its index, so a figure on the screen names its source: 1023/1000 is
  // w[23] over w[0]. Counter 22 has no place on the screen and is left at 0.
  for (int i = 0; i <= 42; ++i) w[i] = static_cast<std::int16_t>(i == 22 ? 0 : 1000 + i);
  // Replaces the DX contact counters, 33 to 42, by values near the 16-bit limit. Their sum is 9 x
  // 30037 + 30042 = 300375, while the US contacts, 1023 to 1032, give 10275.
  for (int i = 33; i <= 41; ++i) w[i] = 30037;
  w[42] = 30042;
  // Has to come before the form is shown, which takes its figures from the file and not from w.
  WriteQslCounters(w);
  std::string screen;
  // Enter rather than Esc: the picture shows Done with the focus, so Enter presses it and closes
  // the window.
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  Qslstats form(session());
  form.ShowModal();
  EXPECT_EQ(screen, Screen(kStatisticsScreen));
}

// No counter file is written here, so the window meets a missing one. It must show zeros, not
// blanks, and leave a file behind.
TEST_F(QslWindowsTest, StatisticsWithoutACounterFileShowZeros) {
  std::string screen;
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  Qslstats form(session());
  form.ShowModal();
  // The space after each figure is part of the search, so the text must end with the zero and not
  // run on into other characters.
  for (const char* text : {"Waiting for cards=0 ", "Requested cards=0 ", "160 meters=0/0 ",
                           "Unknown=0/0 ", "Total DX QSOs=0 ", "Total US QSLs rcvd=0 "})
    EXPECT_NE(screen.find(text), std::string::npos) << text;
  EXPECT_TRUE(platform::FileExists("KESTO.QSL"));  // made, as opening it always did
}

// The list is made when the window opens, though the list comes first in
// the tab order, and the focus is then on the list.
TEST_F(QslWindowsTest, TheRequestsScreen) {
  const std::int32_t r =
      Add({.call = "DL1ABC", .date = "123195", .qsl = logdata::kQslYouWant, .time = "2359"});
  const std::int32_t settled =
      Add({.call = "G3AAA", .qsl = logdata::kQslYouWant | logdata::kQslReceived});
  // Three keys, one line: G3AAA has its wanted card received, and record 4000 lies far past the
  // end of this two-contact log. The index must exist before the form opens, because the list is
  // made then.
  MakeQslIndex({{"DL1ABC", r}, {"G3AAA", settled}, {"ZZ9ZZ", 4000}});
  std::string screen, focused;
  term().Then([&](HeadlessTerminal& t) {
    screen = t.ScreenText();
    focused = FocusedName();
  });
  // Tab leaves the list and Shift-Tab returns to it, so the list gains the focus a second time. If
  // it were filled on focus, its lines would now appear twice and the picture would differ from
  // the first.
  term().Key(key::kTab).Key(key::kShiftTab).Then([&](HeadlessTerminal& t) {
    EXPECT_EQ(t.ScreenText(), screen);  // a later focus makes nothing again
  });
  term().Key(key::kEscape);
  // Neither the starting value of the window nor its result, so the 1 checked below must have been
  // set by the window itself, here on leaving with Esc.
  session().form_state = 9;
  Qslrqsts form(session());
  form.ShowModal();
  EXPECT_EQ(screen, Screen(kRequestsScreen));
  EXPECT_EQ(focused, "List1");
  EXPECT_EQ(session().form_state, 1);
}

// MakeQslIndex is not called, so there is no QSL.IDX. The window must still open and show the
// closing line instead of failing; the search looks for that one line and leaves the rest of the
// screen to the test above.
TEST_F(QslWindowsTest, RequestsWithoutAnIndexShowTheEndLine) {
  std::string screen;
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  Qslrqsts form(session());
  form.ShowModal();
  EXPECT_NE(screen.find(EndOfRequestsLine()), std::string::npos);
}

}  // namespace
}  // namespace kesto::awards
