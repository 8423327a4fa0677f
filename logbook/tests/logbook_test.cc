// The Logbook's writes: an add with its keys and statistics, a change whose
// keys follow a changed call, name or QTH, the delete mark, the country
// write-back, a missing QSL.IDX.
#include "logbook/logbook.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "logbook/qsl_delta.h"
#include "logbook/tests/logbook_fixture.h"

namespace kesto::logbook::testing {
namespace {

using ::testing::HasSubstr;

// The counters the step-by-step update gives `contacts` logged one by one.
std::string CountersOf(const std::vector<logdata::LogRecord>& contacts) {
  // Starting from zeros with old bits 0 makes each contact count once in its band, plus its
  // request or card if its bits show one.
  QslCounters counters{};
  for (const logdata::LogRecord& c : contacts)
    ApplyQslDelta(counters, c, 0, logdata::GetByte(c, f::QSL), /*new_contact=*/true);
  const auto bytes = EncodeQslCounters(counters);
  return std::string(bytes.begin(), bytes.end());
}

// One contact is added alone and four as a batch. Both calls return the number of the first record
// they wrote, so the batch starts at 3 and the log ends at 6.
TEST_F(LogbookTest, AnAddWritesTheRecordItsKeysAndItsStatistics) {
  Logbook& book = OpenBook();
  const std::vector<logdata::LogRecord> contacts = SomeContacts("DL1A", 5);
  EXPECT_EQ(book.AddContact(contacts[0]), 2);
  EXPECT_EQ(book.AddContacts(std::span(contacts).subspan(1)), 3);
  EXPECT_EQ(book.RecordCount(), 6);
  book.Close();

  const LogState state = StateOfLog();
  // Record 1 is the control record, so contact i is record i + 2 and starts at byte (i + 1) * 200;
  // contact 0 is at 200.
  for (std::size_t i = 0; i < contacts.size(); ++i)
    EXPECT_EQ(state.records.substr((i + 1) * 200, 200),
              std::string(reinterpret_cast<const char*>(logdata::PackRecord(contacts[i]).data()),
                          200));
  EXPECT_EQ(state.keys, RebuildKeys());
  // Five contacts with a call, a name and a QTH key each.
  EXPECT_EQ(state.keys.size(), 15u);
  // He wants (0, 4) and You want (1) leave a request; 2 and 3 none.
  EXPECT_EQ(state.requests, (Entries{{"DL1A0", 2}, {"DL1A1", 3}, {"DL1A4", 6}}));
  EXPECT_EQ(state.counters, CountersOf(contacts));
  EXPECT_FALSE(std::filesystem::exists("KESTO.ADD"));  // nothing is due after a close
}

TEST_F(LogbookTest, AnEditOfCallNameOrQthMovesItsKeyAndTheIndexStaysSound) {
  struct Case {
    const char* what;
    logdata::LogRecord after;
    Entries gone;  // keys of record 3 no longer there
    Entries come;  // keys of record 3 now there
  };
  // This contact becomes record 3, after K1ABC at 2. Its twin at record 4 has the same three keys,
  // so a key can only be removed correctly by matching the record number as well.
  const logdata::LogRecord before = Contact("G3XYZ", "Bob", "Leeds", logdata::kQslHeWants);
  const Case cases[] = {
      {"call", Contact("G4XYZ", "Bob", "Leeds", logdata::kQslHeWants), {{"G3XYZ", 3}},
       {{"G4XYZ", 3}}},
      {"name", Contact("G3XYZ", "Robert", "Leeds", logdata::kQslHeWants), {{"!BOB", 3}},
       {{"!ROBERT", 3}}},
      {"qth", Contact("G3XYZ", "Bob", "York", logdata::kQslHeWants), {{"#LEEDS", 3}},
       {{"#YORK", 3}}},
      {"name emptied", Contact("G3XYZ", "", "Leeds", logdata::kQslHeWants), {{"!BOB", 3}}, {}},
      {"all three", Contact("G4ABC", "Al", "Hull", logdata::kQslHeWants),
       {{"G3XYZ", 3}, {"!BOB", 3}, {"#LEEDS", 3}},
       {{"G4ABC", 3}, {"!AL", 3}, {"#HULL", 3}}},
  };
  // Each case has its own directory and log, so that the changed contact is record 3 every time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir;
    MakeEmptyLog();
    Logbook book;
    ASSERT_TRUE(book.OpenFiles().ok());
    book.AddContact(Contact("K1ABC", "Ann", "Boston"));
    book.AddContact(before);
    book.AddContact(Contact("G3XYZ", "Bob", "Leeds"));  // the same keys, another contact
    book.ChangeContact(3, before, c.after);
    EXPECT_EQ(book.log().current(), c.after);
    book.Close();

    const LogState state = StateOfLog();
    for (const auto& key : c.gone)
      EXPECT_EQ(std::count(state.keys.begin(), state.keys.end(), key), 0) << key.first;
    for (const auto& key : c.come)
      EXPECT_EQ(std::count(state.keys.begin(), state.keys.end(), key), 1) << key.first;
    // The twin's call key must survive; a removal by key text alone could take it instead.
    EXPECT_EQ(std::count(state.keys.begin(), state.keys.end(), Entries::value_type{"G3XYZ", 4}),
              1);
    EXPECT_EQ(state.keys, RebuildKeys());
    const index::CheckResult check = index::CheckIndexFile("KESTO.IDX");
    EXPECT_TRUE(check.ok) << check.fault;
    // The request is filed under the call the contact has now.
    const std::string call = index::AddFormKeys(c.after).call;
    // Only record 3 was added with a request bit. Its bits do not change in these edits, but the
    // entry still has to move when the call does.
    EXPECT_EQ(state.requests, (Entries{{call, 3}}));
  }
}

TEST_F(LogbookTest, AnEditOfAnIndexBuiltByMaintenanceMovesTheRebuildsKey) {
  // A QTH of more than nine letters: the rebuild's key has twelve of them,
  // the add form's nine.
  Logbook& book = OpenBook();
  const logdata::LogRecord before = Contact("DL1ABC", "Hans", "Friedrichshafen");
  // The record is appended and indexed by hand because AddContact would file the shorter key,
  // #FRIEDRICH, and the case would not arise.
  book.log().current() = before;
  const std::int32_t n = book.log().AppendRecord();
  const index::LogKeys keys = index::MaintenanceKeys(book.log().ReadStored(n));
  index::AddLogKeys(book.keys(), keys, n);
  ASSERT_EQ(*keys.qth, "#FRIEDRICHSHA");
  book.ChangeContact(n, before, Contact("DL1ABC", "Hans", "Berlin"));
  book.Close();
  // Had the edit looked only for the nine-letter key, the twelve-letter one would remain beside
  // #BERLIN and differ from a rebuild.
  EXPECT_EQ(StateOfLog().keys, RebuildKeys());
}

TEST_F(LogbookTest, AQslChangeUpdatesRequestsAndCountersAndAnUnchangedEditNeither) {
  Logbook& book = OpenBook();
  const logdata::LogRecord wants = Contact("W1XYZ", "", "", logdata::kQslHeWants);
  book.AddContact(wants);
  const std::string added = ReadBytes("KESTO.QSL");
  book.ChangeContact(2, wants, wants);
  EXPECT_EQ(ReadBytes("KESTO.QSL"), added);

  const logdata::LogRecord sent =
      Contact("W1XYZ", "", "", logdata::kQslHeWants | logdata::kQslSent);
  book.ChangeContact(2, wants, sent);
  // The expected counters repeat the add and the edit in order. The request goes from 1 back to 0,
  // while the contact stays counted in w27 (US, 20 m: 23 + 4).
  QslCounters counters{};
  ApplyQslDelta(counters, wants, 0, logdata::kQslHeWants, true);
  ApplyQslDelta(counters, sent, logdata::kQslHeWants, logdata::GetByte(sent, f::QSL), false);
  EXPECT_EQ(ReadQslCounters(), counters);
  EXPECT_EQ(counters[kQslRequested], 0);
  book.Close();
  // A sent card closes the request, so its index entry goes too.
  EXPECT_TRUE(StateOfLog().requests.empty());
}

TEST_F(LogbookTest, TheDeleteMarkAndTheCountryWriteBackChangeOnlyTheirBytes) {
  Logbook& book = OpenBook();
  book.AddContact(Contact("K1ABC", "Ann", "Boston"));
  const std::string keys_before = ReadBytes("KESTO.IDX");
  // The toggle returns the mark it has just stored. A deleted contact keeps its keys, hence the
  // comparison of the index bytes after all three mark changes.
  EXPECT_EQ(book.ToggleDeleteMark(2), logdata::kDelMarkDeleted);
  EXPECT_TRUE(logdata::IsDeleted(book.log().ReadStored(2)));
  EXPECT_EQ(book.ToggleDeleteMark(2), logdata::kDelMarkNew);
  book.SetDeleteMark(2, logdata::kDelMarkUndeleted);
  EXPECT_EQ(logdata::GetByte(book.log().ReadStored(2), f::DelMark), logdata::kDelMarkUndeleted);
  EXPECT_EQ(ReadBytes("KESTO.IDX"), keys_before);

  // The QTH field is filled by hand with the text, a NUL and spaces up to the field width, so the
  // copy overwrites the whole field and nothing beyond it.
  logdata::LogRecord stored = book.log().ReadStored(2);
  std::string country = "Canada";
  country += '\0';
  country.resize(f::Qth.width, ' ');
  std::copy(country.begin(), country.end(), stored.begin() + f::Qth.offset);
  book.WriteCountryQth(2, stored);
  EXPECT_EQ(book.log().ReadStored(2), stored);
  book.Close();
  // Unlike the marks, the write-back does change a key: #BOSTON gives way to #CANADA, read up to
  // the NUL.
  const Entries keys = StateOfLog().keys;
  EXPECT_EQ(std::count(keys.begin(), keys.end(), Entries::value_type{"#CANADA", 2}), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), Entries::value_type{"#BOSTON", 2}), 0);
}

TEST_F(LogbookTest, AMissingQslIndexIsMadeAnewAtTheOpenAndTheAddCountsTheContact) {
  // The fixture has already made the log, so only this file is missing.
  ASSERT_EQ(std::remove("QSL.IDX"), 0);
  const OpenResult opened = book_.OpenFiles();
  ASSERT_TRUE(opened.ok());
  ASSERT_EQ(opened.notices.size(), 1u);
  EXPECT_THAT(opened.notices[0], HasSubstr("QSL.IDX"));
  EXPECT_THAT(opened.notices[0], HasSubstr("maintenance"));
  EXPECT_EQ(book_.AddContact(Contact("W1XYZ", "", "", logdata::kQslHeWants)), 2);
  book_.Close();
  EXPECT_EQ(StateOfLog().requests, (Entries{{"W1XYZ", 2}}));
  EXPECT_EQ(ReadQslCounters()[kQslRequested], 1);
  // A second open finds it and says nothing.
  EXPECT_TRUE(book_.OpenFiles().notices.empty());
}

TEST_F(LogbookTest, TheLockKeepsASecondWriterOut) {
  ASSERT_TRUE(book_.Open().ok());
  EXPECT_TRUE(book_.locked());
  // Another process: flock is per open file, so a child tries.
  const pid_t child = fork();
  // The child leaves through _exit, so neither the test runner nor the fixture's teardown runs a
  // second time; its exit code carries the result.
  if (child == 0) {
    Logbook other;
    _exit(other.Open().status == OpenResult::Status::kInUse ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The exit status means something only if the child ended normally, so that is tested first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace kesto::logbook::testing
