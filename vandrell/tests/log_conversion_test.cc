/*
 * Converts logs of bare 200-byte contacts into logs with a control record in front, and checks
 * both the log bytes and the call index that result. OldContact and Concat build the old log in
 * the fixture's working directory, ConvertOldLog or the whole RunSetup works on it, and the files
 * are read back. Record numbers count from 1 and the control record takes the first, so the first
 * contact is record 2. The interruption tests run the conversion in a child process, which shares
 * the directory, so the parent can examine what a killed or failed run left.
 */
#include "vandrell/log_conversion.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "index/check.h"
#include "logdata/control_record.h"
#include "platform/forms/dialogs.h"
#include "tests/support/fault_runs.h"
#include "vandrell/setup_flow.h"
#include "vandrell/tests/scripted_ui.h"
#include "vandrell/tests/setup_dir.h"

namespace kesto::vandrell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stored contact with `call` in its Call field and a recognisable body.
Bytes OldContact(const std::string& call, std::uint8_t fill) {
  // The layout is Call in bytes 0 to 12, Time in 186 to 190 and Date in 191 to 197; all other
  // bytes keep `fill`, so a shifted or swapped record shows up in a comparison.
  Bytes r(200, fill);
  for (std::size_t i = 0; i < 13; ++i) r[i] = ' ';
  for (std::size_t i = 0; i < call.size() && i < 13; ++i) r[i] = static_cast<std::uint8_t>(call[i]);
  // "W1AW" becomes the four letters, a NUL in byte 4 and eight spaces. A call of 13 characters
  // fills the field and has no NUL.
  if (call.size() < 13) r[call.size()] = 0;
  // Time and Date in the current form, so that reading changes nothing.
  const std::string time("1234\0", 5), date("010295\0", 7);
  // The strings were built with explicit lengths, so their closing NULs are copied too: five bytes
  // here, seven for the date.
  std::copy(time.begin(), time.end(), r.begin() + 186);
  std::copy(date.begin(), date.end(), r.begin() + 191);
  return r;
}

Bytes Concat(const std::vector<Bytes>& records) {
  Bytes all;
  for (const Bytes& r : records) all.insert(all.end(), r.begin(), r.end());
  return all;
}

using LogConversionTest = SetupDirTest;

TEST_F(LogConversionTest, LogWithoutControlRecordGetsOneInFrontAndACallKeyPerContact) {
  // The calls are out of order, one occurs twice and one fills all 13 bytes, which covers sorting,
  // equal keys and a field without a NUL.
  const std::vector<Bytes> old = {OldContact("DL1ABC", 'a'), OldContact("W1AW", 'b'),
                                  OldContact("DL1ABC", 'c'), OldContact("VE3ABCDEFGHIJ", 'd')};
  WriteBytes("KESTO.DAT", Concat(old));
  WriteBytes("KESTO.IDX", Bytes(1030, 0xEE));  // an index of the old log, to be replaced

  ScriptedUi ui;
  ConvertOldLog(ui);

  const Bytes log = ReadBytes("KESTO.DAT");
  // This must stop the test on a wrong size, because the loop below reads up to byte 1000, four
  // contacts and the control record.
  ASSERT_EQ(log.size(), 200 * (old.size() + 1));
  logdata::LogRecord control;
  std::copy(log.begin(), log.begin() + 200, control.begin());
  EXPECT_EQ(control, logdata::NewControlRecord());
  // Counting bytes from 0, the control record fills 0 to 199, so old[0] is expected at 200 to 399.
  for (std::size_t k = 1; k <= old.size(); ++k) {
    EXPECT_EQ(Bytes(log.begin() + 200 * k, log.begin() + 200 * (k + 1)), old[k - 1])
        << "old record " << k;
  }
  // Keys come in ascending order, and of two equal calls the later record comes first: DL1ABC was
  // the first and third contact, now records 2 and 4.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"DL1ABC", 4}, {"DL1ABC", 2}, {"VE3ABCDEFGHIJ", 5}, {"W1AW", 3}};
  EXPECT_EQ(IndexEntries("KESTO.IDX"), expected);
  EXPECT_FALSE(Exists("SCRATCH"));

  EXPECT_EQ(ui.shown.front(), "Clear");
  EXPECT_EQ(ui.Count("Frame closed"), 1);
  EXPECT_EQ(ui.shown.back(), "Frame closed");
  EXPECT_EQ(ui.shown[ui.shown.size() - 2], "At record 5");
  // One line per contact, records 2 to 5; the control record is not reported.
  EXPECT_EQ(ui.Count("At record"), 4);
}

TEST_F(LogConversionTest, StaleWorkFileOfAnInterruptedRunLeavesNoTrace) {
  // The stale file is nine records long and the new log only two, so bytes carried over from it
  // would make the log larger than 400. Its lower-case name must be recognised too.
  WriteBytes("scratch", Bytes(200 * 9, 'x'));
  WriteBytes("KESTO.DAT", OldContact("K1ABC", 'a'));
  ScriptedUi ui;
  ConvertOldLog(ui);
  EXPECT_EQ(ReadBytes("KESTO.DAT").size(), 400u);
  EXPECT_FALSE(Exists("scratch"));
}

// Runs the conversion in a child process and kills it after `delay`; with a
// negative delay lets it finish. Returns how long it ran.
std::chrono::microseconds ConvertInChild(std::chrono::microseconds delay) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    ScriptedUi ui;
    ConvertOldLog(ui);
    // _exit skips the exit handlers and stream buffers that the child inherited from the test
    // program.
    _exit(0);
  }
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    // A child that has already finished remains a zombie until waitpid, so its pid cannot belong
    // to another process yet.
    kill(pid, SIGKILL);
  }
  int status = 0;
  // Once the child is reaped it can write nothing more, so the caller reads files that no longer
  // change.
  waitpid(pid, &status, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

TEST_F(LogConversionTest, KilledAtAnyMomentItLeavesTheOldLogOrTheNewOne) {
  std::vector<Bytes> records;
  for (int i = 0; i < 3000; ++i) records.push_back(OldContact("K" + std::to_string(i), 'a'));
  const Bytes old_log = Concat(records);
  WriteBytes("KESTO.DAT", old_log);
  // The undisturbed run supplies both the time scale for the kills and the new log to compare
  // with.
  const auto duration = ConvertInChild(std::chrono::microseconds(-1));
  const Bytes new_log = ReadBytes("KESTO.DAT");
  ASSERT_EQ(new_log.size(), old_log.size() + 200);

  int old_seen = 0, new_seen = 0;
  constexpr int kTries = 24;
  for (int i = 0; i < kTries; ++i) {
    WriteBytes("KESTO.DAT", old_log);
    std::filesystem::remove("KESTO.IDX");
    // The kills are spread from 0 to 23/24 of the measured time; the first comes right after the
    // fork.
    ConvertInChild(duration * i / kTries);
    const Bytes left = ReadBytes("KESTO.DAT");
    ASSERT_TRUE(left == old_log || left == new_log)
        << "killed at try " << i << ": " << left.size() << " bytes";
    (left == old_log ? old_seen : new_seen)++;
  }
  // Only the old log is certain to be seen: whether a late kill falls after the switch to the new
  // log depends on the speed of that run.
  EXPECT_GT(old_seen, 0);
}

// A conversion screen that kills its own process when the rebuild reaches
// record `kill_at` (0: when the rebuild has read every record, before the
// index is put in place).
class KillingUi : public ScriptedUi {
 public:
  explicit KillingUi(std::int32_t kill_at) : kill_at_(kill_at) {}
  void ShowRegenerating(const std::function<void()>& work) override {
    work();
    // SIGKILL cannot be caught, so no destructor or cleanup code runs after this point, just as in
    // a real kill.
    if (kill_at_ == 0) raise(SIGKILL);
  }
  void ShowRegeneratingRecord(std::int32_t record) override {
    if (record == kill_at_) raise(SIGKILL);
  }

 private:
  std::int32_t kill_at_;
};

TEST_F(LogConversionTest, KilledDuringTheIndexRebuildTheNextRunLeavesAWholeIndex) {
  constexpr int kContacts = 1500;
  std::vector<Bytes> records;
  for (int i = 0; i < kContacts; ++i) records.push_back(OldContact("K" + std::to_string(i), 'a'));
  const Bytes old_log = Concat(records);
  // Contacts are records 2 to 1501, so the list holds the first and the last of them, some
  // between, and 0 for the moment after the last.
  for (const std::int32_t kill_at : {2, 3, 40, 700, 1400, kContacts + 1, 0}) {
    SCOPED_TRACE("killed at record " + std::to_string(kill_at));
    WriteBytes("KESTO.DAT", old_log);
    std::filesystem::remove("KESTO.IDX");
    const pid_t pid = fork();
    if (pid == 0) {
      KillingUi ui(kill_at);
      ConvertOldLog(ui);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Proves that the kill point was reached; a child that never got there would exit normally
    // with 0.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The log is converted; the index is not there at all, never a part.
    EXPECT_EQ(ReadBytes("KESTO.DAT").size(), old_log.size() + 200);
    EXPECT_FALSE(Exists("KESTO.IDX"));

    // The second run finds a converted log without an index. No Yes/No answer is scripted, so a
    // question of that kind would fail the test.
    ScriptedUi again;
    again.calls.push_back("W1AW");
    again.inputs.push_back("-5");
    ASSERT_EQ(RunSetup(again), SetupEnd::kStored);
    const index::CheckResult check = index::CheckIndexFile("KESTO.IDX");
    EXPECT_TRUE(check.ok) << check.fault;
    const auto entries = IndexEntries("KESTO.IDX");
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kContacts));
    // Sized so that a record number is its own subscript; places 0 and 1 stay false because no
    // contact has those numbers.
    std::vector<bool> seen(kContacts + 2, false);
    for (const auto& [key, record] : entries) {
      ASSERT_GE(record, 2);
      ASSERT_LE(record, kContacts + 1);
      // Record 2 holds K0, so the number in the call is the record number less 2.
      EXPECT_EQ(key, "K" + std::to_string(record - 2));
      seen[record] = true;
    }
    // Together with the entry count above, this shows that each contact is indexed exactly once.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kContacts);
  }
}

TEST_F(LogConversionTest, APartialLastRecordIsKeptAndIndexed) {
  Bytes fragment = OldContact("K9CUT", 'f');
  // The cut leaves the Call field whole but removes Time and Date, which start at byte 186.
  fragment.resize(150);
  Bytes old_log = Concat({OldContact("K1ABC", 'a'), OldContact("N0XYZ", 'b')});
  old_log.insert(old_log.end(), fragment.begin(), fragment.end());
  WriteBytes("KESTO.DAT", old_log);
  ScriptedUi ui;
  ConvertOldLog(ui);
  const Bytes log = ReadBytes("KESTO.DAT");
  ASSERT_EQ(log.size(), 800u);
  // The 550 old bytes follow the control record unchanged, and the fragment is filled up to a full
  // record behind them: 200 + 550 + 50 = 800.
  EXPECT_EQ(Bytes(log.begin() + 200, log.begin() + 750), old_log);
  // The rest of Cmnt, Mode, Time, Date, DelMark and QSL of an empty contact.
  std::string rest = std::string(34, ' ') + std::string("\0\0", 2) + std::string("\0    ", 5) +
                     std::string("\0      ", 7) + std::string("\0\0", 2);
  EXPECT_EQ(Bytes(log.begin() + 750, log.end()), Bytes(rest.begin(), rest.end()));
  // The completed fragment is record 4 and gets a key like the others.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"K1ABC", 2}, {"K9CUT", 4}, {"N0XYZ", 3}};
  EXPECT_EQ(IndexEntries("KESTO.IDX"), expected);
}

TEST_F(LogConversionTest, SetupConvertsAnOldLogAndThenAsksForTheCall) {
  WriteBytes("KESTO.DAT", Concat({OldContact("K1ABC", 'a'), OldContact("N0XYZ", 'b')}));
  // Here the index exists but is empty, while OldLogWithoutItsIndexIsConvertedOnce covers the case
  // where it is missing.
  WriteBytes("KESTO.IDX", {});
  ScriptedUi ui;
  ui.calls.push_back("W1AW");
  ui.inputs.push_back("-5");
  EXPECT_EQ(RunSetup(ui), SetupEnd::kStored);
  EXPECT_EQ(ReadBytes("KESTO.DAT").size(), 600u);
  EXPECT_EQ(IndexEntries("KESTO.IDX").size(), 2u);
  EXPECT_EQ(ui.Count("Frame closed"), 1);
  EXPECT_EQ(ui.Count("Newreg"), 1);
}

TEST_F(LogConversionTest, MissingLogIndexIsRebuiltAndTheLogIsLeftAsItWas) {
  // A log with a control record whose index was lost.
  ScriptedUi first;
  // The first setup starts in an empty directory and so creates the log and index that the rest of
  // the test relies on.
  first.calls.push_back("W1AW");
  first.inputs.push_back("-5");
  ASSERT_EQ(RunSetup(first), SetupEnd::kStored);
  const Bytes log = ReadBytes("KESTO.DAT");
  const auto keys = IndexEntries("KESTO.IDX");
  std::filesystem::remove("KESTO.IDX");

  ScriptedUi ui;
  ui.answers.push_back(platform::kAnswerNo);  // keep the call
  EXPECT_EQ(RunSetup(ui), SetupEnd::kStored);
  EXPECT_EQ(ReadBytes("KESTO.DAT"), log);
  EXPECT_EQ(IndexEntries("KESTO.IDX"), keys);
  ASSERT_GE(ui.shown.size(), 3u);
  // The notice has to come before the rebuild, as the second thing shown.
  EXPECT_EQ(ui.shown[1],
            "Message : You do not have a proper KESTO file.\r\n"
            "Its index KESTO.IDX is missing and is rebuilt now from the log.");
  EXPECT_EQ(ui.Count("Message : KESTO.IDX has been rebuilt with the call signs of the log.\r\n"
                     "A maintenance run in KESTO will add the name and QTH keys."),
            1);
  EXPECT_EQ(ui.Count("At record"), 2);
}

TEST_F(LogConversionTest, OldLogWithoutItsIndexIsConvertedOnce) {
  WriteBytes("KESTO.DAT", Concat({OldContact("K1ABC", 'a'), OldContact("N0XYZ", 'b')}));
  ScriptedUi ui;
  ui.calls.push_back("W1AW");
  ui.inputs.push_back("-5");
  EXPECT_EQ(RunSetup(ui), SetupEnd::kStored);
  EXPECT_EQ(ReadBytes("KESTO.DAT").size(), 600u);
  const std::vector<std::pair<std::string, std::int32_t>> expected = {{"K1ABC", 2}, {"N0XYZ", 3}};
  EXPECT_EQ(IndexEntries("KESTO.IDX"), expected);
  // One closed frame means one pass over the records: the index made by the conversion is not
  // rebuilt again by the setup.
  EXPECT_EQ(ui.Count("Frame closed"), 1);
  EXPECT_EQ(ui.Count("Message : You do not have a proper KESTO file."), 1);
}

// The key ends at the first NUL, then loses its trailing spaces: "W1AW", three spaces and a NUL
// give "W1AW". A field that starts with a NUL gives an empty key. The explicit length 13 keeps the
// NULs inside the fields.
TEST(CallKeyTest, CallUpToItsNulWithoutTrailingSpaces) {
  const struct {
    std::string field;  // 13 bytes
    std::string key;
  } cases[] = {
      {std::string("DL1ABC\0      ", 13), "DL1ABC"},
      {"VE3ABCDEFGHIJ", "VE3ABCDEFGHIJ"},
      {std::string("W1AW   \0     ", 13), "W1AW"},
      {std::string("\0            ", 13), ""},
  };
  for (const auto& c : cases) {
    logdata::LogRecord record{};
    std::copy(c.field.begin(), c.field.end(), record.begin());
    EXPECT_EQ(CallKey(record), c.key) << "field \"" << c.field << "\"";
  }
}

// Each write, fsync, rename and ftruncate of a conversion failing in turn:
// the old log or the new one, and an index only with the new log.
TEST_F(LogConversionTest, AFailingFileCallLeavesTheOldOrTheNewLog) {
  std::vector<Bytes> contacts;
  for (int i = 0; i < 40; ++i) {
    // The calls run from DL0AB to DL39AB and are all different; the fill letters repeat after 26
    // contacts.
    contacts.push_back(
        OldContact("DL" + std::to_string(i) + "AB", static_cast<std::uint8_t>('a' + i % 26)));
  }
  const Bytes old_log = Concat(contacts);
  // The bytes of a file, none for a missing one.
  auto bytes = [](const char* name) { return Exists(name) ? ReadBytes(name) : Bytes(); };
  // Each faulted run must start from the old log with no index, or an index left by the run before
  // would be taken for its own.
  auto restore = [&] {
    WriteBytes("KESTO.DAT", old_log);
    std::filesystem::remove("KESTO.IDX");
  };
  auto run = [] {
    ScriptedUi ui;
    ConvertOldLog(ui);
    // Exit code 0 means only that ConvertOldLog returned; the check of exit_code below then
    // requires the new log to be in place.
    return 0;
  };
  restore();
  ASSERT_EQ(test_support::RunWithFault(run, {}).exit_code, 0);
  const Bytes new_log = bytes("KESTO.DAT"), new_index = bytes("KESTO.IDX");
  ASSERT_EQ(new_log.size(), old_log.size() + 200);
  std::map<std::string, int> seen;
  test_support::ForEveryFailingCall(
      run, restore, [&](const std::string& what, const test_support::FaultedRun& ended) {
        // The local `index` does not get in the way of index::CheckIndexFile, since a name before
        // :: is looked up only among namespaces, types and templates.
        const Bytes log = bytes("KESTO.DAT"), index = bytes("KESTO.IDX");
        const std::string state = log == old_log ? "old" : log == new_log ? "new" : "damaged";
        EXPECT_NE(state, "damaged") << what;
        // An index is there only for the new log, and then it is its own.
        if (!index.empty()) {
          EXPECT_EQ(state, "new") << what;
          EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok) << what;
          // A sound index is not enough: it must equal, byte for byte, the one from the run
          // without a fault. A new log with no index is accepted when the run did not exit with 0.
          EXPECT_EQ(index, new_index) << what;
        }
        if (ended.exit_code == 0) {
          EXPECT_EQ(state, "new") << what;
        }
        ++seen[state];
      });
  EXPECT_GT(seen["old"], 0);
}

}  // namespace
}  // namespace kesto::vandrell
