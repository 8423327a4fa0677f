// The save question of an edit: each button answers its form state, and the
// labels keep clear of the border.
#include "kesto/entry/recsave.h"

#include <gtest/gtest.h>

#include <string>

#include "kesto/entry/tests/entry_fixture.h"
#include "kesto/session/form_state.h"

namespace kesto::entry {
namespace {

namespace fs = session::form_state;
namespace key = platform::key;
using platform::HeadlessTerminal;
using RecSaveTest = EntryFixture;

TEST_F(RecSaveTest, EachButtonAnswersItsState) {
  const std::pair<char, int> answers[] = {
      {'s', fs::kRecSaveSave}, {'d', fs::kRecSaveDelete}, {'r', fs::kRecSaveRedo},
      {'c', fs::kRecSaveCancel}};
  for (const auto& [letter, state] : answers) {
    SCOPED_TRACE(letter);
    session().form_state = 0;
    term().Alt(letter);
    RecSave form(session());
    form.ShowModal();
    EXPECT_EQ(session().form_state, state);
  }
}

TEST_F(RecSaveTest, TheLabelsKeepAColumnFromTheBorder) {
  std::string screen;
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  RecSave form(session());
  form.ShowModal();
  // The longest label, "Delete the record", then two blanks and the border.
  EXPECT_NE(screen.find("Delete the record  \u2551"), std::string::npos) << screen;
  for (const char* label : {"Save log record", "Re-process entry", "Return to browse"})
    EXPECT_NE(screen.find(label), std::string::npos) << label;
}

}  // namespace
}  // namespace kesto::entry
