/*
 * Runs whole maintenance passes on small logs in the working directory and compares the resulting
 * files byte by byte or entry by entry. A test writes contacts with WriteLog, takes a copy of the
 * files where it needs one, calls RunWith and then looks at the outcome, the log, both indexes and
 * the counters. A run reads the log into SCRATCH, has KLAVEN sort it, writes the new log and
 * indexes under work names and finally renames them into place under the intent file KESTO.MNT.
 * The failure tests stop it at different points: before that replacement the old files must be
 * untouched, and once it has begun the intent file must allow it to be completed.
 */
#include "kesto/maint/maint_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "index/check.h"
#include "logbook/qsl_delta.h"
#include "kesto/maint/tests/maint_fixture.h"
#include "logdata/companion_check.h"
#include "logdata/log_companion.h"
#include "logdata/log_replacement.h"
#include "platform/files/log_lock.h"

namespace kesto::maint {
namespace {

using testing::Contact;
using testing::ReadFile;

class MaintRunTest : public testing::MaintFixture {};

// The smallest log: nothing to purge or sort, yet the run still goes through its passes and
// replaces the files. The control record counts as a record, hence 1, and must come through
// unchanged. KESTO.IDX then holds just its two end markers.
TEST_F(MaintRunTest, OnlyTheControlRecord) {
  std::string control = ReadFile("KESTO.DAT");
  MaintOutcome outcome = RunWith();
  ASSERT_TRUE(outcome.replaced) << outcome.message;
  EXPECT_EQ(outcome.records, 1);
  EXPECT_EQ(ReadFile("KESTO.DAT"), control);
  EXPECT_EQ(Entries("KESTO.IDX", 1),
            (std::vector<std::string>{"!zzzzzzzzz=99999999", "#zzzzzzzzzzzz=99999999"}));
  EXPECT_TRUE(Entries("QSL.IDX", 0).empty());
  EXPECT_EQ(Counters(), (std::array<std::int16_t, 256>{}));
  // Work files and the intent file must all be gone after a good run; a KESTO.MNT left behind
  // would tell the next start-up that a replacement is unfinished.
  for (const char* leftover : {"SCRATCH", "KESTO.DDD", "SCRATCH.IDX", "QSL.DDD", "KESTOQSL.DDD",
                               "KESTO.MNT"}) {
    EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
  }
  // The order of these entries is the order of the passes: read, sort, write the new log, build
  // the indexes.
  EXPECT_EQ(progress_.shown,
            (std::vector<std::string>{"14:Reading your log data", "14:",
                                      "15:Sorting log file pointers", "15:",
                                      "14:Generating re-sequenced log file", "15:1", "15:", "14:",
                                      "14:Generating new index pointers"}));
}

// Covers what is dropped, what is kept and how ties are broken. Ten contacts go in; DELETED and
// the one with the blank call do not come out.
TEST_F(MaintRunTest, PurgesAndPutsTheContactsInDateAndTimeOrder) {
  logdata::LogRecord legacy = Stored({.call = "LEGACY", .date = "010100"});
  // "mm/dd/yy" in the 7-byte field, its last digit on the DelMark byte.
  std::string old_date = "12/31/9";
  // Bytes 191 to 197 take "12/31/9" and byte 198 the final '8'. The deletion mark is therefore not
  // zero here, and the run must still keep the contact.
  std::copy(old_date.begin(), old_date.end(), legacy.begin() + 191);
  legacy[198] = '8';
  const char* time = "23:59";
  // Five characters fill the time field to its end at byte 190, leaving no room for a terminator.
  std::copy(time, time + 5, legacy.begin() + 186);
  // A call blank in its first six characters.
  logdata::LogRecord blank = Stored({.call = "X", .date = "010190"});
  const char call[] = "      X";
  // Eight bytes: six blanks, the X and the terminating NUL.
  std::copy(call, call + 8, blank.begin());
  WriteLog(
      {
          {.call = "Y2K", .date = "010100", .time = "0001"},
          {.call = "DELETED", .date = "010199", .del_mark = 255},
          {.call = "LATE99", .date = "123199", .time = "2359"},
          {.call = "FIRST", .date = "010100", .time = "0000"},
          {.call = "SAME1", .date = "061595", .time = "1200"},
          {.call = "VK0ABCDEFG", .date = "061595", .time = "1200", .name = "o'brien"},
          {.call = "SAME3", .date = "061595", .time = "1200", .name = "3rd", .qth = "new york"},
          {.call = "UNDEL", .date = "061595", .time = "1300", .del_mark = 32},
      },
      {legacy, blank});
  MaintOutcome outcome = RunWith();
  ASSERT_TRUE(outcome.replaced) << outcome.message;
  // The control record plus eight contacts: seven of the eight listed, without DELETED, and
  // LEGACY. A mark of 32, as on UNDEL, does not count as deleted; 255 does.
  EXPECT_EQ(outcome.records, 9);
  // The three SAME-time contacts of 06/15/95 keep the order they had in the log. LEGACY sorts by
  // its converted date, 12/31/98, and so lands before LATE99; FIRST at 0000 precedes Y2K at 0001.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SAME1", "VK0ABCDEFG", "SAME3", "UNDEL", "LEGACY",
                                               "LATE99", "FIRST", "Y2K"}));
  // The legacy stamp converted in the new log; names and places capitalised.
  std::string log = ReadFile("KESTO.DAT");
  // Record n starts at (n - 1) * 200, so LEGACY, record 6, is at 5 * 200. The 13 bytes are the
  // time with its NUL, the date with its NUL, and the deletion mark, now zero. The length is given
  // because of the embedded NULs, and the literal is split because "\0123" would be read as one
  // octal escape followed by a 3.
  EXPECT_EQ(log.substr(5 * 200 + 186, 13), std::string("2359\0" "123198\0\0", 13));
  EXPECT_EQ(log.substr(2 * 200 + 32, 8), std::string("O'Brien\0", 8));
  EXPECT_EQ(log.substr(3 * 200 + 42, 9), std::string("New York\0", 9));
  // Names are filed under '!' and places under '#', both in capitals. A call key is cut to nine
  // characters, so VK0ABCDEFG appears as VK0ABCDEF. The name "3rd" gets no entry.
  EXPECT_EQ(Entries("KESTO.IDX", 1),
            (std::vector<std::string>{"!O'BRIEN=3", "!zzzzzzzzz=99999999", "#NEW YORK=4",
                                      "#zzzzzzzzzzzz=99999999", "FIRST=8", "LATE99=7",
                                      "LEGACY=6", "SAME1=2", "SAME3=4", "UNDEL=5", "VK0ABCDEF=3",
                                      "Y2K=9"}));
  EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok);
}

// The companion's fields follow their contacts through the purge and the
// re-sort (across 1999 and 2000, legacy stamps converted); the entries of
// purged contacts go, and a second run changes nothing.
TEST_F(MaintRunTest, TheCompanionFollowsEachContactToItsNewNumber) {
  logdata::LogRecord legacy = Stored({.call = "LEGACY", .date = "010100"});
  std::string old_date = "12/31/9";
  std::copy(old_date.begin(), old_date.end(), legacy.begin() + 191);
  legacy[198] = '8';
  // Numbered 2 to 8, with LEGACY last. Afterwards EARLY goes from 7 to 2, LEGACY from 8 to 3 and
  // Y2K from 2 to 6, while LATE99 stays at 4 although its neighbours change.
  WriteLog(
      {
          {.call = "Y2K", .date = "010100", .time = "0001"},
          {.call = "DELETED", .date = "010199", .del_mark = 255},
          {.call = "LATE99", .date = "123199", .time = "2359"},
          {.call = "GONE", .date = "010199", .del_mark = 255},
          {.call = "FIRST", .date = "010100", .time = "0000"},
          {.call = "EARLY", .date = "061585", .time = "1200"},
      },
      {legacy});
  // Gives each contact a NOTE holding its own call, so a field that ended up with the wrong
  // contact shows at once.
  WriteCompanionOfCalls();
  MaintOutcome outcome = RunWith();
  ASSERT_TRUE(outcome.replaced) << outcome.message;
  ASSERT_EQ(Calls(), (std::vector<std::string>{"EARLY", "LEGACY", "LATE99", "FIRST", "Y2K"}));
  logdata::Companion companion;
  std::string error;
  ASSERT_TRUE(companion.Load(error)) << error;
  const std::string log = ReadFile("KESTO.DAT");
  for (std::int32_t n = 2; n <= 6; ++n) {
    logdata::LogRecord r;
    std::copy(log.begin() + (n - 1) * 200, log.begin() + n * 200, r.begin());
    // Find gets the stored record as well as its number, so an entry has to fit the converted and
    // re-sorted contact, not just stand at the right place.
    const logdata::CompanionFields fields = companion.Find(n, r);
    ASSERT_FALSE(fields.empty()) << n;
    EXPECT_EQ(fields[0].name, "NOTE");
    EXPECT_EQ(fields[0].value, Calls()[static_cast<std::size_t>(n - 2)]) << n;
  }
  // Seven contacts less the two purged. Without this count, leftover entries of DELETED or GONE
  // would go unnoticed by the loop above.
  EXPECT_EQ(companion.entries(), 5);
  const logdata::CompanionCheck check = logdata::CheckCompanionFile("KESTO.ADX", "KESTO.DAT");
  EXPECT_TRUE(check.ok) << check.fault;
  EXPECT_EQ(check.stale, 0);
  const auto once = LogFileBytes();
  ASSERT_TRUE(RunWith().replaced);
  EXPECT_EQ(LogFileBytes(), once);
}

// A damaged companion would lose what follows the damage: the run refuses.
TEST_F(MaintRunTest, ADamagedCompanionIsRefused) {
  // Stored newest first, so a run that went ahead in spite of the damage would reorder the log and
  // show in the comparison.
  WriteLog({{.call = "A1A", .date = "010190"}, {.call = "B1B", .date = "010180"}});
  WriteCompanionOfCalls();
  std::string adx = ReadFile("KESTO.ADX");
  adx[16 + 9] ^= 1;  // in the first of two entries
  testing::WriteFile("KESTO.ADX", adx);
  const auto before = LogFileBytes();
  MaintOutcome outcome = RunWith();
  EXPECT_FALSE(outcome.replaced);
  EXPECT_NE(outcome.message.find("damaged"), std::string::npos) << outcome.message;
  EXPECT_EQ(LogFileBytes(), before);
}

// The indexes hold what adding the maintenance keys and the QSL requests
// one by one gives, entry for entry in key order, in trees that check clean;
// a second run changes no file. Enough contacts for the passes to make them
// in several blocks.
TEST_F(MaintRunTest, SameIndexAsOneByOneAndTheSameFilesTheSecondTime) {
  std::vector<Contact> contacts;
  for (int i = 0; i < 20000; ++i) {
    char date[8];
    // Days stop at 28 so that every month and day pair is a real date. For i = 5000 this gives
    // month 9, day 17, year 00: "091700".
    std::snprintf(date, sizeof date, "%02d%02d%02d", 1 + i % 12, 1 + i % 28, (i * 7) % 100);
    // 7919 and 5000 share no factor, so each of the 5000 calls comes up exactly four times and the
    // index has to hold duplicate keys. Every third contact has no name and every fourth no place;
    // the QSL bits go through all 16 values.
    contacts.push_back({.call = "K" + std::to_string((i * 7919) % 5000),
                        .date = date,
                        .time = std::to_string(1000 + i % 1000),
                        .name = i % 3 ? "name" + std::to_string(i % 77) : "",
                        .qth = i % 4 ? "place " + std::to_string(i % 91) : "",
                        .qsl = static_cast<std::uint8_t>(i % 16)});
  }
  WriteLog(contacts);
  ASSERT_TRUE(RunWith().replaced);
  auto first = LogFileBytes();

  // The reference indexes are built in slots 3 and 4, and the slot set in the buffers sends the
  // log keys to EXPECTED.IDX.
  index::IdxCreate("EXPECTED.IDX", 1, 3);
  index::IdxCreate("EXPECTEDQSL.IDX", 0, 4);
  index::IndexBuffers b;
  b.slot = 3;
  // Read after the run, so the reference is built from the new records under their new numbers.
  std::string log = ReadFile("KESTO.DAT");
  // Starts at 2 because record 1 is the control record and has no keys.
  for (std::int32_t r = 2; r <= static_cast<std::int32_t>(log.size() / 200); ++r) {
    logdata::LogRecord stored;
    std::copy_n(log.begin() + (r - 1) * 200, 200, stored.begin());
    index::AddLogKeys(b, index::MaintenanceKeys(stored), r);
    const std::uint8_t bits = logdata::GetByte(stored, logdata::field::QSL);
    // A contact is listed in QSL.IDX when a request is open or a card is awaited, under its call
    // and record number.
    if (logbook::RequestOpen(bits) || logbook::CardAwaited(bits))
      index::IdxAdd(logdata::GetText(stored, logdata::field::Call).c_str(), r, 4);
  }
  index::AddEndMarkers(b);
  // Both are closed before anything reads them back; slot 3 is used again below.
  index::IdxClose(3);
  index::IdxClose(4);
  for (const char* built : {"KESTO.IDX", "QSL.IDX"}) {
    const index::CheckResult check = index::CheckIndexFile(built);
    EXPECT_TRUE(check.ok) << built << ": " << check.fault;
  }
  EXPECT_EQ(Entries("QSL.IDX", 0), Entries("EXPECTEDQSL.IDX", 0));
  // Guards the comparison above against passing on two nearly empty indexes.
  EXPECT_GT(Entries("QSL.IDX", 0).size(), 1000u);
  auto entries = [](const char* file) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    index::IdxOpen(file, 1, 3);
    // -1 marks the end of the walk, so it cannot be taken for a record number.
    for (std::int32_t n = index::IdxFirst(3); n != -1; n = index::IdxNext(3))
      out.emplace_back(index::IdxCurrentKey(3), n);
    index::IdxClose(3);
    return out;
  };
  const auto expected = entries("EXPECTED.IDX");
  // One key for each call, 13333 names (20000 less the 6667 multiples of 3), 15000 places (less
  // 5000 multiples of 4) and the two end markers.
  EXPECT_EQ(expected.size(), 20000u + 13333u + 15000u + 2);
  EXPECT_TRUE(entries("KESTO.IDX") == expected);

  ASSERT_TRUE(RunWith().replaced);
  // Holds only if contacts with equal date and time keep their order and converting or
  // capitalising twice changes nothing. Comparing inside EXPECT_TRUE keeps a mismatch from
  // printing whole files.
  EXPECT_TRUE(LogFileBytes() == first);
}

// Where the run's rules and the add form's agree (US calls outside the
// prefix list, DX calls inside it, whole kHz), the statistics are those the
// add form accumulated contact by contact.
TEST_F(MaintRunTest, StatisticsEqualThoseOfTheAddForm) {
  std::vector<Contact> contacts;
  const char* calls[] = {"W1AW", "DL1ABC", "K2XX", "Y22A", "3D2AB", "N0X", "DA0QQ", "7O1A"};
  const char* freqs[] = {"1830", "3500", "7050", "10120", "14000", "18100", "21450", "24900",
                         "28500", "50100"};
  // Call, band, "/P" suffix and QSL bits repeat together only after 240 contacts, so 400 cover
  // every combination this loop can make.
  for (int i = 0; i < 400; ++i) {
    contacts.push_back({.call = std::string(calls[i % 8]) + (i % 3 ? "" : "/P"),
                        .date = "061595",
                        .time = std::to_string(1000 + i),
                        .qsl = static_cast<std::uint8_t>((i * 5) % 16),
                        .freq = freqs[i % 10]});
  }
  WriteLog(contacts);
  logbook::QslCounters expected{};
  std::set<std::string> requests;
  for (const Contact& c : contacts) {
    logdata::LogRecord stored = Stored(c);
    // Each contact is counted as a change from no QSL bits to its own, which is how a newly added
    // contact enters the statistics.
    logbook::ApplyQslDelta(expected, stored, 0, c.qsl, true);
    if (logbook::RequestOpen(c.qsl) || logbook::CardAwaited(c.qsl)) requests.insert(c.call);
  }
  ASSERT_TRUE(RunWith().replaced);
  EXPECT_EQ(Counters(), expected);
  std::set<std::string> keys;
  // An entry reads "CALL=number". Only the part before '=' is kept, and both sides are sets, so
  // several requests for one call count once.
  for (const std::string& e : Entries("QSL.IDX", 0)) keys.insert(e.substr(0, e.find('=')));
  EXPECT_EQ(keys, requests);
}

TEST_F(MaintRunTest, AFailingKlavenLeavesEveryFileAsItWas) {
  // An old-style date that the run would convert. Should the conversion be written into KESTO.DAT
  // itself, the comparison with the old bytes would show it even though the sort failed.
  logdata::LogRecord legacy = Stored({.call = "OLD"});
  std::string old_date = "06/15/9";
  std::copy(old_date.begin(), old_date.end(), legacy.begin() + 191);
  legacy[198] = '5';
  std::vector<Contact> contacts;
  for (int i = 0; i < 50; ++i) contacts.push_back({.call = "G" + std::to_string(i)});
  WriteLog(contacts, {legacy});
  auto before = LogFileBytes();
  struct Case {
    const char* what;
    std::string script;
    std::string message;
  } cases[] = {
      {"exit status", "exit 3",
       "KLAVEN failed with exit status 3. The log is unchanged."},
      {"truncated", "head -n 7 \"$2\" > \"$2.t\" && mv \"$2.t\" \"$2\"",
       "KLAVEN left 7 lines in SCRATCH instead of 52. The log is unchanged."},
      {"unsorted", "sort -r \"$2\" -o \"$2\"",
       "KLAVEN left SCRATCH damaged or unsorted (line 1). The log is unchanged."},
  };
  for (const Case& c : cases) {
    MaintOutcome outcome = RunWith({.klaven = FakeKlaven(c.script), .free_bytes = {}});
    EXPECT_FALSE(outcome.replaced) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
    EXPECT_TRUE(LogFileBytes() == before) << c.what;
    // A failed run clears away its work files as well as leaving the log alone.
    for (const char* work : {"SCRATCH", "KESTO.DDD", "SCRATCH.IDX", "QSL.DDD"}) {
      EXPECT_FALSE(std::filesystem::exists(work)) << c.what << " " << work;
    }
  }
  MaintOutcome missing = RunWith({.klaven = std::string(), .free_bytes = {}});
  EXPECT_FALSE(missing.replaced);
}

TEST_F(MaintRunTest, NoKlavenOrNoRoomChangesNothing) {
  WriteLog({{.call = "G0ABC"}});
  auto before = LogFileBytes();
  MaintOutcome no_room = RunWith(
      {.klaven = std::nullopt, .free_bytes = [] { return std::optional<std::int64_t>(4096); }});
  EXPECT_FALSE(no_room.replaced);
  // Only the first 46 characters are compared, up to "it", because the rest depends on the space
  // needed.
  EXPECT_EQ(no_room.message.substr(0, 46), "Not enough free disk space for maintenance: it");
  EXPECT_TRUE(LogFileBytes() == before);
  EXPECT_FALSE(std::filesystem::exists("SCRATCH"));

  // The message carries the system's own reason for the failed start.
  MaintOutcome no_klaven = RunWith({.klaven = "/no/such/klaven", .free_bytes = {}});
  EXPECT_EQ(no_klaven.message, "KLAVEN could not be started: No such file or directory. "
                               "The log is unchanged.");
  EXPECT_TRUE(LogFileBytes() == before);
}

// A rename that fails half way (QSL.IDX is a directory here): the outcome
// says the replacement is pending, the intent file stays, and once the
// obstacle is gone the start-up's finish completes the new set.
TEST_F(MaintRunTest, AReplacementThatStopsHalfWayIsLeftToTheIntentFile) {
  WriteLog({{.call = "G0ABC"}, {.call = "G0XYZ", .date = "010195"}});
  // A non-empty directory in the place of QSL.IDX makes the rename onto it fail, while the earlier
  // passes can still do their work.
  std::filesystem::remove("QSL.IDX");
  std::filesystem::create_directories("QSL.IDX/in-the-way");
  MaintOutcome outcome = RunWith();
  EXPECT_FALSE(outcome.replaced);
  // Pending sets this apart from the other failures: here the log can no longer be called
  // unchanged.
  EXPECT_TRUE(outcome.pending);
  EXPECT_NE(outcome.message.find("KESTO finishes this when it starts again"), std::string::npos)
      << outcome.message;
  EXPECT_TRUE(std::filesystem::exists("KESTO.MNT"));
  // The finished QSL index must stay under its work name, since the later finish renames it from
  // there.
  EXPECT_TRUE(std::filesystem::exists("QSL.DDD"));

  std::filesystem::remove_all("QSL.IDX");
  std::string error;
  // The finish works from the intent file and the remaining work files alone; there is no QSL.IDX
  // to replace by then.
  EXPECT_EQ(logdata::FinishLogReplacement(&error), logdata::FinishResult::kFinished) << error;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"G0XYZ", "G0ABC"}));
  // Neither contact has QSL bits set, so the new index is empty but must exist and open.
  EXPECT_TRUE(Entries("QSL.IDX", 0).empty());
  EXPECT_FALSE(std::filesystem::exists("KESTO.MNT"));
}

// Another program holding the log's lock: the run refuses before it writes
// anything.
TEST_F(MaintRunTest, ALogInUseElsewhereIsLeftAlone) {
  WriteLog({{.call = "G0ABC"}});
  auto before = LogFileBytes();
  // The pipe makes the parent wait until the child has tried for the lock; without it the run
  // could start first and find the log free.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    platform::LogLock lock;
    char held = lock.Take() == platform::LogLock::Status::kHeld ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    // Keeps the process, and with it the lock, alive until the parent kills it.
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  MaintOutcome outcome = RunWith();
  // The child is ended and reaped before the checks, so a failed expectation leaves no process
  // holding the lock.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_FALSE(outcome.replaced);
  EXPECT_EQ(outcome.message.find("This log is in use by another program"), 0u) << outcome.message;
  EXPECT_TRUE(LogFileBytes() == before);
  EXPECT_FALSE(std::filesystem::exists("SCRATCH"));
}

// A file size limit makes every write past it fail, as a full disk would:
// in pass 1 (SCRATCH) or in pass 2 (KESTO.DDD).
TEST_F(MaintRunTest, AWriteErrorInAnyPassIsReportedAndTheOldFilesStay) {
  // With its control record the log is 2001 * 200 = 400200 bytes, so the 200000 limit is reached
  // in the middle of writing KESTO.DDD.
  std::vector<Contact> contacts;
  for (int i = 0; i < 2000; ++i) {
    contacts.push_back({.call = "OH" + std::to_string(i), .name = "Name", .qth = "Somewhere"});
  }
  WriteLog(contacts);
  auto before = LogFileBytes();
  const rlim_t kLimits[] = {20000, 200000};
  for (rlim_t limit : kLimits) {
    // The limit applies to a whole process and could not be raised again, so each run gets a child
    // of its own.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // By default SIGXFSZ would end the process; when it is ignored, the write fails with "File
      // too large" and the run can report it.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit rl = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &rl);
      testing::RecordedProgress progress;
      MaintOutcome outcome = RunMaintenance(progress);
      bool reported = !outcome.replaced && outcome.message.find("cannot write") == 0 &&
                      outcome.message.find("File too large") != std::string::npos;
      // The exit status carries the verdict to the parent, and _exit keeps the child from running
      // the test program's own shutdown.
      _exit(reported ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << limit;
    EXPECT_TRUE(LogFileBytes() == before) << limit;
    // A partly written new log must not be left behind.
    EXPECT_FALSE(std::filesystem::exists("KESTO.DDD")) << limit;
  }
}

}  // namespace
}  // namespace kesto::maint
