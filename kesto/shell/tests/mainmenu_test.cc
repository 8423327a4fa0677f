// The main menu through the headless terminal: the add loop, the browse-mode
// loop, each button's form, BRISKA, and the colours applied again after the
// screen colour form.
#include "kesto/shell/mainmenu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kesto/entry/tests/entry_fixture.h"
#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/shell/scr.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"
#include "tests/support/headless_kesto.h"
#include "tests/support/screen_file.h"

namespace kesto::shell {
namespace {

namespace key = platform::key;
namespace f = logdata::field;
using platform::HeadlessTerminal;
using test_support::TopName;

class MainmenuTest : public entry::EntryFixture {
 protected:
  void SetUp() override {
    EntryFixture::SetUp();
    platform::ResetElementColours();
    ApplyStoredColours(session());
  }
  static std::string TopText(const char* control) {
    return platform::Ui::Get().Top()->Find(control)->text();
  }
  // Alt-B belongs to the browse button, which comes first; BRISKA is reached
  // with the focus and Enter.
  void PressBriska() {
    term()
        .Then(
            [](HeadlessTerminal&) { platform::Ui::Get().Top()->Find("BriskaButton")->SetFocus(); })
        .Key(key::kEnter);
  }
  void RunMenu() {
    Mainmenu menu(session());
    menu.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
  }
};

TEST_F(MainmenuTest, ThreeContactsInARowThenEscOnTheFourth) {
  struct Contact {
    const char* call;
    const char* name;
    const char* freq;
  } contacts[] = {
      {"dl1abc", "hans", "14070.00"}, {"k1abc", "mary", "7030.00"}, {"ja1xyz", "taro", ""}};
  std::vector<std::string> fresh_calls, fresh_freqs;
  auto note_fresh = [&](HeadlessTerminal&) {
    EXPECT_EQ(TopName(), "RecShow");
    fresh_calls.push_back(TopText("Callsign"));
    fresh_freqs.push_back(TopText("QSOFreq"));
  };
  term().Alt('a');
  for (const Contact& c : contacts) {
    term().Then(note_fresh).Type(c.call).Key(key::kTab).Type(c.name).Key(key::kTab);
    term().Key(key::kTab).Key(key::kTab).Key(key::kTab);  // QTH, date, time
    // A new frequency replaces the one carried over.
    if (*c.freq) {
      term().Key(key::kEnd);
      for (int i = 0; i < 10; ++i) term().Key(key::kBackspace);
      term().Type(c.freq);
    }
    term().Key(key::kTab).Type("cw").Key(key::kTab).Alt('d').Alt('y');
  }
  // The fourth form: Esc returns to the menu, which Esc then closes.
  term().Then(note_fresh).Key(key::kEscape);
  term().Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Mainmenu");
    EXPECT_TRUE(t.Shows("Add log entry"));
  });
  term().Key(key::kEscape);
  RunMenu();

  EXPECT_EQ(fresh_calls, (std::vector<std::string>{"", "", "", ""}));
  // Only the frequency carries over from the contact before.
  EXPECT_EQ(fresh_freqs, (std::vector<std::string>{"", "14070.00", "7030.00", "7030.00"}));
  logdata::LogFile& log = session().log;
  ASSERT_EQ(log.RecordCount(), 4);
  const char* calls[] = {"DL1ABC", "K1ABC", "JA1XYZ"};
  const char* names[] = {"Hans", "Mary", "Taro"};
  const char* freqs[] = {"14070.00", "7030.00", "7030.00"};
  for (int i = 0; i < 3; ++i) {
    log.ReadRecord(i + 2);
    EXPECT_EQ(logdata::GetText(log.current(), f::Call), calls[i]);
    EXPECT_EQ(logdata::GetText(log.current(), f::Name), names[i]);
    EXPECT_EQ(logdata::GetText(log.current(), f::Freq), freqs[i]);
  }
  EXPECT_EQ(LogIndexEntries(), (std::vector<std::string>{"!HANS=2", "!MARY=3", "!TARO=4",
                                                         "DL1ABC=2", "JA1XYZ=4", "K1ABC=3"}));
  EXPECT_EQ(session().form_state, session::form_state::kCancelled);
}

// The labels button opens the label form, which first asks where the labels
// go; Cancel there closes it.
TEST_F(MainmenuTest, LabelsButtonOpensTheLabelForm) {
  term().Alt('l').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Labelout");
    EXPECT_TRUE(t.Shows("Output to?"));
  });
  term().Key(key::kEscape).Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Mainmenu"); });
  term().Key(key::kEscape);
  RunMenu();
}

// The heading button: without BEAMHEAD and BEAMHEAD.IDX the alarm and the
// message, the window not opened; with both the heading window and its call
// question, whose Exit comes back to the menu.
TEST_F(MainmenuTest, HeadingsButtonOpensTheHeadingWindowWhenItsFilesExist) {
  for (const char* present : {"", "BEAMHEAD", "BEAMHEAD.IDX"}) {
    std::filesystem::remove("BEAMHEAD");
    std::filesystem::remove("BEAMHEAD.IDX");
    if (*present) std::ofstream(present) << "";
    platform::ClearToneLog();
    term().Alt('h').Then([&](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows("You do not have the BEAMHEAD files!")) << present;
    });
    term().Key(key::kEnter).Then([&](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Mainmenu"); });
    term().Key(key::kEscape);
    RunMenu();
    EXPECT_EQ(platform::ToneLog(), (std::vector<platform::Tone>{{800, 2}, {660, 2}})) << present;
  }
  std::ofstream("BEAMHEAD") << "";
  index::IdxCreate("BEAMHEAD.IDX", 0, index::kBeamheadIdxSlot);
  index::IdxClose(index::kBeamheadIdxSlot);
  term().Alt('h').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Beamask");
    EXPECT_TRUE(t.Shows("Antenna headings"));
    EXPECT_FALSE(t.Shows("not built yet"));
  });
  term().Alt('e').Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Mainmenu"); });
  term().Key(key::kEscape);
  RunMenu();
}

TEST_F(MainmenuTest, MaintenanceButtonOpensTheMaintenanceForm) {
  term().Alt('m').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Maint");
    EXPECT_TRUE(t.Shows("Log File Maintenance"));
  });
  term().Key(key::kEscape).Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Mainmenu"); });
  term().Key(key::kEscape);
  RunMenu();
}

// The print button opens the log print selection, which Exit closes.
TEST_F(MainmenuTest, PrintButtonShowsThePrintSelection) {
  term().Alt('p').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Printlog");
    EXPECT_TRUE(t.Shows("Log File print selection"));
    EXPECT_FALSE(t.Shows("not built yet"));
  });
  term().Alt('e').Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Mainmenu"); });
  term().Key(key::kEscape);
  RunMenu();
}

// The browse button runs the browse-mode loop: the choice comes back after
// each browse until Exit, and then the menu.
TEST_F(MainmenuTest, BrowseButtonRunsTheBrowseModeLoopUntilExit) {
  term().Alt('b').Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Brwsemod"); });
  term().Alt('n').Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "BrwsName"); });
  term().Key(key::kEscape).Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Brwsemod"); });
  term().Alt('c').Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "BrwsCall"); });
  term().Key(key::kEscape).Alt('e').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Mainmenu");
    EXPECT_FALSE(t.Shows("not built yet"));
  });
  term().Key(key::kEscape);
  RunMenu();
}

TEST_F(MainmenuTest, RecoverButtonShowsTheRecoveryForm) {
  term().Alt('r').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Recovery");
    EXPECT_TRUE(t.Shows("recovered (un-deleted)."));
  });
  term().Key(key::kEscape).Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Mainmenu"); });
  term().Key(key::kEscape);
  RunMenu();
}

TEST_F(MainmenuTest, BriskaRunsWithAnArgumentVectorAndTheMenuComesBack) {
  {
    std::ofstream script("BRISKA.EXE");
    script << "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > briska.args\n";
  }
  ASSERT_EQ(chmod("BRISKA.EXE", 0755), 0);
  PressBriska();
  term().Then([](HeadlessTerminal& t) {
    EXPECT_FALSE(t.suspended());  // the terminal is back
    EXPECT_EQ(TopName(), "Mainmenu");
    EXPECT_TRUE(t.Shows("Briska"));
  });
  term().Key(key::kEscape);
  RunMenu();
  std::ifstream args("briska.args");
  std::string line;
  std::getline(args, line);
  EXPECT_NE(line.find("BRISKA.EXE|"), std::string::npos) << line;
}

TEST_F(MainmenuTest, BriskaMissingWhenTheButtonIsUsed) {
  {
    std::ofstream script("briska");
    script << "#!/bin/sh\n";
  }
  ASSERT_EQ(chmod("briska", 0755), 0);
  // Gone after the menu loaded: the button is still enabled.
  term().Then([](HeadlessTerminal&) { std::remove("briska"); });
  PressBriska();
  term().Then(
      [](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Sorry BRISKA is not on your system.")); });
  term().Key(key::kEnter).Key(key::kEscape);
  RunMenu();
}

TEST_F(MainmenuTest, BriskaButtonIsDisabledWithoutBriska) {
  bool enabled = true;
  term().Then([&](HeadlessTerminal&) {
    enabled = platform::Ui::Get().Top()->Find("BriskaButton")->enabled();
  });
  term().Key(key::kEscape);
  RunMenu();
  EXPECT_FALSE(enabled);
}

TEST_F(MainmenuTest, ScreenColoursAreAppliedAgainWithTheMenusOwnColours) {
  int back = -2, fore = -2;
  // Window background 7 -> 8, saved.
  term().Alt('s').Alt('g').Alt('z').Alt('y').Then([&](HeadlessTerminal&) {
    back = platform::Ui::Get().Top()->back_colour();
    fore = platform::Ui::Get().Top()->fore_colour();
  });
  term().Key(key::kEscape);
  RunMenu();
  EXPECT_EQ(back, 8);
  EXPECT_EQ(fore, 0);
  EXPECT_EQ(session().colours[session::kFormBackColour], 8);
}

// The whole menu as the operator first sees it.
TEST_F(MainmenuTest, WholeScreen) {
  std::string screen;
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  RunMenu();
  EXPECT_TRUE(test_support::ScreenMatchesFile(screen, "kesto/shell/tests/screens/mainmenu.txt"));
}

// The QSL button opens the QSL menu; its Exit comes back to the main menu.
TEST_F(MainmenuTest, QslButtonOpensTheQslMenu) {
  term().Alt('q').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Qsl");
    EXPECT_TRUE(t.Shows("QSLs"));
    EXPECT_TRUE(t.Shows("Statistics"));
  });
  term().Alt('e').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Mainmenu");
    EXPECT_FALSE(t.Shows("not built yet"));
  });
  term().Key(key::kEscape);
  session().form_state = 55;
  RunMenu();
}

// Alt-C opens the cluster window and Esc comes back; the add form the menu
// shows says what a call means as the operator leaves the call box.
TEST_F(MainmenuTest, ClusterButtonOpensTheClusterWindowAndTheAddFormNotesTheCall) {
  Seed("JA1AAA");
  std::ofstream("DXCC.DAT") << "Japan\nJA\n99\n999\n";
  term().Alt('c').Then([](HeadlessTerminal& t) {
    EXPECT_EQ(TopName(), "Cluster");
    EXPECT_TRUE(t.Shows("no cluster: KESTO_CLUSTER=HOST:PORT names one"));
  });
  term().Key(key::kEscape).Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Mainmenu"); });
  term().Alt('a').Type("ja1aaa").Key(key::kTab).Then([](HeadlessTerminal&) {
    EXPECT_EQ(TopText("Label14"), "Japan  worked 1 time, last on 06-14-95");
  });
  term().Key(key::kEscape).Alt('y').Key(key::kEscape);  // the add form, then the menu
  RunMenu();
  EXPECT_FALSE(session().call_note);  // the menu's tables went with it
}

}  // namespace
}  // namespace kesto::shell
