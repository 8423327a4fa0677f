// The command-line browse "/CALL" through the start-up, with the real call
// browse: it opens at the call and ends KESTO when its window closes.
#include <gmock/gmock.h>

#include "kesto/browse/brwscall.h"
#include "kesto/browse/tests/browse_fixture.h"
#include "kesto/shell/startup.h"

namespace kesto::shell {
namespace {

using browse::testing::Contact;
using browse::testing::kListScreenColumn;
using browse::testing::kListScreenRow;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace key = platform::key;

class CommandLineBrowseTest : public browse::testing::BrowseTest {};

// Records which hand-over the start-up chose. Only the browse shows a real form; a wrong choice of
// menu or view would just leave its name in calls.
class CommandLineActions : public StartupActions {
 public:
  void EnsureScreen() override {}
  void ShowMainMenu(session::Session&) override { calls.push_back("menu"); }
  void ViewCall(session::Session&) override { calls.push_back("view"); }
  void BrowseByCall(session::Session& session) override {
    calls.push_back("browse");
    browse::BrwsCall form(session);
    form.ShowModal();
  }
  std::vector<std::string> calls;
};

TEST_F(CommandLineBrowseTest, CommandLineBrowseOpensAtTheCallAndEndsTheProgram) {
  std::vector<Contact> log = NumberedCalls(5);
  for (const char* c : {"DL1ABD", "DL1ABA", "G4XYZ"}) log.push_back({c});
  MakeLog(log);
  // The start-up opens both files itself.
  index::IdxClose(0);
  session().log.Close();

  CommandLineActions actions;
  std::vector<std::string> rows;
  std::string title;
  // These steps are queued before RunKesto because ShowModal returns only once the window has
  // closed. The screen is noted first, then Esc closes the browse.
  term().Then([&](auto& t) {
    title = TitleRow();
    for (int i = 0; i < 3; ++i)
      rows.push_back(t.Row(kListScreenRow + i).substr(kListScreenColumn, 6));
  });
  term().Key(key::kEscape);
  EXPECT_EQ(RunKesto("/dl1abc", actions, session()), kExitOk);
  EXPECT_THAT(actions.calls, ElementsAre("browse"));
  EXPECT_THAT(title, HasSubstr("Browse Log File by Call" + std::string(30, ' ') + "DL1ABC"));
  // DL1ABC is not in the log, so the list opens at the next call in order: DL1ABA sorts before it
  // and is left out, DL1ABD comes first. Rows are cut to six characters, hence the padding.
  EXPECT_THAT(rows, ElementsAre("DL1ABD", "G4XYZ ", "K000  "));
  // RunKesto sets kCommandLineBrowse before the hand-over and does not reset it, so the zero comes
  // from the browse.
  EXPECT_EQ(session().form_state, 0);
  // No step is left over, so the one that fills title and rows did run.
  EXPECT_EQ(term().pending_steps(), 0u);
}

}  // namespace
}  // namespace kesto::shell
