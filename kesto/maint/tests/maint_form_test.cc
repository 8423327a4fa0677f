// The maintenance form through the headless terminal: its screen, Exit, and a
// whole run after which the session's log and index are the new files.
#include "kesto/maint/maint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "index/idx.h"
#include "index/log_keys.h"
#include "kesto/maint/tests/maint_fixture.h"
#include "platform/terminal/input_event.h"
#include "tests/support/headless_kesto.h"

namespace kesto::maint {
namespace {

namespace key = platform::key;
namespace field = logdata::field;
using platform::HeadlessTerminal;

// Each test starts with a new log that holds just its control record, so the first seeded contact
// becomes record 2. The keys and callbacks for the terminal are queued before ShowModal, which
// works through them and returns once the form has closed; a test that queued nothing to close the
// form would have no way out of it.
class MaintFormTest : public ::testing::Test {
 protected:
  void SetUp() override { headless_.OpenNewLog("W1AW", 5); }

  // Appends a contact with its keys, as the add form leaves it.
  void Seed(const std::string& call, const std::string& date, std::uint8_t del_mark = 0) {
    // Taken from the session at each call, so a Seed made after maintenance goes through whatever
    // log and index the session holds by then.
    logdata::LogFile& log = headless_.session().log;
    // Starts from an empty contact, or fields of the record last held in the buffer would be
    // stored with this one.
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), field::Call, call);
    logdata::SetText(log.current(), field::Date, date);
    logdata::SetText(log.current(), field::Time, "1200");
    logdata::SetByte(log.current(), field::DelMark, del_mark);
    // The append comes before the keys because the index entries carry the record number it
    // returns.
    std::int32_t n = log.AppendRecord();
    index::AddLogKeys(headless_.session().LogIndex(), index::AddFormKeys(log.current()), n);
  }

  HeadlessTerminal& term() { return headless_.terminal(); }
  test_support::HeadlessKesto headless_;
};

TEST_F(MaintFormTest, ShowsWhatItDoesAndExitChangesNothing) {
  Seed("G3ABC", "010296");
  // Read after seeding, so the later comparison covers the contact as well as the control record.
  std::string before = testing::ReadFile("KESTO.DAT");
  std::string screen;
  // The callback runs at its place in the queue, before Escape, so it sees the form while it is
  // still up.
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  Maint form(headless_.session());
  form.ShowModal();
  // The whole screen, 25 rows of 80 columns, compared exactly. The arrows around Continue are part
  // of the text, so this also fixes which button is marked when the form opens.
  const std::string expected =
      "╔══════════════════════════════════════════════════════════════════════════════╗\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                             Log File Maintenance                             ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║        This performs three functions on your log file:                       ║\n"
      "║                                                                              ║\n"
      "║        1. Purges all logically deleted records                               ║\n"
      "║        2. Re-sorts your log file into the proper order for date searching    ║\n"
      "║        3. If you have added QSOs via an external program, such as TANDU,     ║\n"
      "║           the statistics are re-generated with this function.                ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                    ►  Continue  ◄               Exit                         ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "║                                                                              ║\n"
      "╚══════════════════════════════════════════════════════════════════════════════╝";
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(testing::ReadFile("KESTO.DAT"), before);
  EXPECT_FALSE(form.visible());
}

TEST_F(MaintFormTest, ContinueRunsItAndTheNextContactGoesIntoTheNewLog) {
  // Stored as records 2, 3 and 4. Compared as plain text, 010100 would come before 123199; the
  // expected order has 12/31/99 first, so the year must be compared before month and day.
  Seed("LATER", "010100");
  Seed("GONE", "010199", logdata::kDelMarkDeleted);
  Seed("EARLIER", "123199");
  std::string summary;
  // Alt-C starts the run and Enter closes the message box that follows; the screen is copied
  // between the two.
  term().Alt('c').Then([&](HeadlessTerminal& t) { summary = t.ScreenText(); }).Key(key::kEnter);
  Maint form(headless_.session());
  form.ShowModal();
  EXPECT_FALSE(form.visible());
  // The sentence is looked for in two pieces, so the check holds even if the box breaks the line
  // before its last words.
  EXPECT_NE(summary.find("Maintenance finished: 2 contacts kept, 1 deleted contact removed"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("good."), std::string::npos) << summary;
  EXPECT_EQ(testing::LogCalls(), (std::vector<std::string>{"EARLIER", "LATER"}));

  // The session's files are the new ones: an appended contact is record 4 of
  // the new KESTO.DAT and its key is in the new KESTO.IDX.
  session::Session& s = headless_.session();
  // The control record and the two contacts kept.
  EXPECT_EQ(s.log.RecordCount(), 3);
  Seed("NEXT", "020100");
  EXPECT_EQ(testing::LogCalls(),
            (std::vector<std::string>{"EARLIER", "LATER", "NEXT"}));
  // The lookups use the session's own index buffers rather than a freshly opened file, so they
  // show what the running program would find.
  s.index.slot = index::kKestoIdxSlot;
  index::PutKey(s.index, "NEXT");
  EXPECT_EQ(index::FindKey(s.index), 4);
  // EARLIER was record 4 before the run and is record 2 after it; an old index still in use would
  // answer 4.
  index::PutKey(s.index, "EARLIER");
  EXPECT_EQ(index::FindKey(s.index), 2);
}

// The record count includes the control record, so contacts kept are records - 1: 3 gives 2, and 1
// gives 0. The two nouns take their number separately, and zero takes the plural.
TEST(MaintSummary, CountsContactsKeptAndDeletedOnesRemoved) {
  struct Case {
    std::int32_t records, purged;
    const char* text;
  } cases[] = {
      {3, 1, "Maintenance finished: 2 contacts kept, 1 deleted contact removed for good."},
      {2, 0, "Maintenance finished: 1 contact kept, 0 deleted contacts removed for good."},
      {1, 5, "Maintenance finished: 0 contacts kept, 5 deleted contacts removed for good."},
  };
  for (const Case& c : cases) {
    MaintOutcome outcome;
    outcome.replaced = true;
    outcome.records = c.records;
    outcome.purged = c.purged;
    EXPECT_EQ(MaintSummary(outcome), c.text);
  }
}

TEST_F(MaintFormTest, AFailureIsShownInAMessageBox) {
  std::string before = testing::ReadFile("KESTO.DAT");
  std::string shown;
  // A key pressed on "Continue" starts the run as a click does.
  term().Type("x").Then([&](HeadlessTerminal& t) { shown = t.ScreenText(); }).Key(key::kEnter);
  // A path that does not exist makes the sorting program fail to start, which is the failure the
  // box has to report.
  Maint form(headless_.session(), {.klaven = "/no/such/klaven", .free_bytes = {}});
  form.ShowModal();
  EXPECT_NE(shown.find("KLAVEN could not be started"), std::string::npos) << shown;
  EXPECT_EQ(testing::ReadFile("KESTO.DAT"), before);
  // After a failed run the session must still have its log open, so that logging can go on.
  EXPECT_TRUE(headless_.session().log.is_open());
}

}  // namespace
}  // namespace kesto::maint
