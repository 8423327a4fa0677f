// The browse-mode choice and its loop with the real browse windows, and the
// command-line browse "/CALL", which ends KESTO when its window closes.
#include <gmock/gmock.h>

#include "kesto/browse/brwscall.h"
#include "kesto/browse/tests/browse_fixture.h"
#include "kesto/shell/brwsemod.h"
#include "kesto/shell/startup.h"

namespace kesto::browse::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class BrowseModeTest : public BrowseTest {};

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
    shell::Shared().form_state = 77;
    shell::Shared().colours[19] = 3;
    shell::Brwsemod form;
    std::string screen;
    term().Then([&](auto& t) { screen = t.ScreenText(); });
    if (c.alt)
      term().Alt(c.alt);
    else
      term().Key(key::kEscape);
    form.ShowModal();
    EXPECT_EQ(shell::Shared().form_state, c.state) << c.what;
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
  term().Alt('n').Then(title).Key(key::kEscape);
  term().Alt('c').Then(title).Key(key::kEscape);
  term().Alt('c').Then(title).Key(key::kDown).Key(key::kEscape);
  term().Alt('d').Then(title).Alt('c');
  term().Then(title).Alt('e');
  shell::BrowseModeLoop();
  EXPECT_EQ(term().pending_steps(), 0u);
  ASSERT_EQ(titles.size(), 5u);
  EXPECT_THAT(titles[0], HasSubstr("Browse Log File by Name"));
  EXPECT_THAT(titles[1], HasSubstr("Browse Log File by Call"));
  EXPECT_THAT(titles[2], HasSubstr("Browse Log File by Call"));
  EXPECT_THAT(titles[3], HasSubstr("Browse Log File by Date"));  // the date entry
  EXPECT_THAT(titles[4], HasSubstr("Select Browse Mode"));
  EXPECT_EQ(Tones(), "");
}

class CommandLineActions : public shell::StartupActions {
 public:
  void EnsureScreen() override {}
  void ShowMainMenu() override { calls.push_back("menu"); }
  void ViewCall() override { calls.push_back("view"); }
  void BrowseByCall() override {
    calls.push_back("browse");
    BrwsCall form;
    form.ShowModal();
  }
  std::vector<std::string> calls;
};

TEST_F(BrowseModeTest, CommandLineBrowseOpensAtTheCallAndEndsTheProgram) {
  std::vector<Contact> log = NumberedCalls(5);
  for (const char* c : {"DL1ABD", "DL1ABA", "G4XYZ"}) log.push_back({c});
  MakeLog(log);
  // The start-up opens both files itself.
  index::IdxClose(0);
  index_open_ = false;
  shell::Shared().log.Close();

  CommandLineActions actions;
  std::vector<std::string> rows;
  std::string title;
  term().Then([&](auto& t) {
    title = TitleRow();
    for (int i = 0; i < 3; ++i)
      rows.push_back(t.Row(kListScreenRow + i).substr(kListScreenColumn, 6));
  });
  term().Key(key::kEscape);
  EXPECT_EQ(shell::RunKesto("/dl1abc", actions), shell::kExitOk);
  EXPECT_THAT(actions.calls, ElementsAre("browse"));
  EXPECT_THAT(title, HasSubstr("Browse Log File by Call" + std::string(30, ' ') + "DL1ABC"));
  EXPECT_THAT(rows, ElementsAre("DL1ABD", "G4XYZ ", "K000  "));
  EXPECT_EQ(shell::Shared().form_state, 0);
  EXPECT_EQ(term().pending_steps(), 0u);
}

}  // namespace
}  // namespace kesto::browse::testing
