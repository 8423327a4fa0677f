/*
 * Tests the demo log maker at two levels: direct calls to the generator and the call sign reader,
 * and runs of the built program as a child process. The program tests first set up a temporary
 * directory, run the program, then open the files it left there by relative name. Expected keys
 * and statistics are recomputed from the contacts in KESTO.DAT, so the index and QSL files are
 * checked against the log and not against stored copies.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "index/check.h"
#include "index/idx.h"
#include "index/log_keys.h"
#include "logbook/band_table.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/control_record.h"
#include "logdata/date_helpers.h"
#include "logdata/log_file.h"
#include "logdata/mode_codes.h"
#include "logdata/numbers.h"
#include "logdata/tests/temp_dir.h"
#include "logdata/text_helpers.h"
#include "platform/files/file_names.h"
#include "tools/demolog/call_signs.h"
#include "tools/demolog/demo_contacts.h"

extern char** environ;

namespace kesto::demolog {
namespace {

using logdata::LogRecord;
namespace field = logdata::field;
namespace lt = logdata::testing;

// A contact with the record number the sink was given. The defaulted comparison covers both, so
// two whole runs can be compared as vectors.
struct Numbered {
  std::int32_t n;
  LogRecord record;
  bool operator==(const Numbered&) const = default;
};

std::vector<Numbered> Generate(std::int32_t count, std::uint64_t seed) {
  std::vector<Numbered> out;
  const std::vector<std::string> calls = BuiltInCallSigns();
  // The years are left at their defaults, 1997 to 2003, which the checks for "97" and "03" further
  // down depend on.
  GenerateContacts({.contacts = count, .seed = seed}, calls,
                   [&](std::int32_t n, const LogRecord& r) {
                     // The sink gets the record by reference, so a copy is kept for use after the
                     // call.
                     out.push_back({n, r});
                   });
  return out;
}

// True when a frequency in kHz lies in one of nine bands. Both edges count as inside: 14350
// passes, 14350.1 does not.
bool InHfBand(double khz) {
  const double bands[9][2] = {{1800, 2000},   {3500, 4000},   {7000, 7300},
                              {10100, 10150}, {14000, 14350}, {18068, 18168},
                              {21000, 21450}, {24890, 24990}, {28000, 29700}};
  for (const auto& band : bands) {
    if (khz >= band[0] && khz <= band[1]) return true;
  }
  return false;
}

TEST(GenerateContactsTest, SameSeedSameContactsNumberedFrom2) {
  const std::vector<Numbered> a = Generate(200, 7);
  ASSERT_EQ(a.size(), 200u);
  // Record 1 of the log is the control record, so the contact at index 0 has number 2 and the last
  // of 200 has number 201.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].n, static_cast<std::int32_t>(i) + 2);
  EXPECT_EQ(a, Generate(200, 7));
  // Without this check a generator that ignored its seed would still pass the comparison above.
  EXPECT_NE(a, Generate(200, 8));
  EXPECT_TRUE(Generate(0, 7).empty());
}

TEST(GenerateContactsTest, ContactsArePlausible) {
  const std::vector<Numbered> contacts = Generate(3000, 1);
  int deleted = 0, undeleted = 0, with_qsl = 0, with_comment = 0;
  long previous = -1;
  for (const Numbered& c : contacts) {
    const LogRecord& r = c.record;
    SCOPED_TRACE(std::to_string(c.n) + " " + logdata::GetText(r, field::Call));
    const std::string call = logdata::GetText(r, field::Call);
    EXPECT_FALSE(call.empty());
    EXPECT_LE(call.size(), 12u);
    const std::string freq = logdata::GetText(r, field::Freq);
    EXPECT_NE(freq.find('.'), std::string::npos) << freq;
    EXPECT_TRUE(InHfBand(logdata::NumericValue(freq))) << freq;
    const std::int16_t mode = logdata::GetInt(r, field::Mode);
    // A name of eight blanks is taken to mean that the code has no entry in the mode table.
    EXPECT_NE(logdata::ModeName(mode), "        ") << mode;
    const bool amtor = mode == logdata::kModeArq || mode == logdata::kModeAmtor;
    // The two AMTOR modes need a four-character SELCAL; in every other mode the field has to be
    // empty.
    EXPECT_EQ(logdata::GetText(r, field::SelCal).size(), amtor ? 4u : 0u);
    const std::string name = logdata::GetText(r, field::Name);
    const std::string qth = logdata::GetText(r, field::Qth);
    EXPECT_FALSE(name.empty());
    // Putting the name through the case conversion must change nothing, which shows that it is
    // already stored in converted form.
    EXPECT_EQ(logdata::NAMECAS2(name), name);
    EXPECT_EQ(logdata::NAMECAS2(qth), qth);

    // mmddyy and hhmm of a real moment, in ascending order.
    const std::string date = logdata::GetText(r, field::Date);
    const std::string time = logdata::GetText(r, field::Time);
    // These are assertions because the substr and stoi calls below throw on text that is too
    // short, which would hide the real cause.
    ASSERT_EQ(date.size(), 6u);
    ASSERT_EQ(time.size(), 4u);
    const int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(2, 2));
    int year = std::stoi(date.substr(4, 2));
    // Two-digit years below 80 belong to the 2000s, the rest to the 1900s: "03" gives 2003 and
    // "97" gives 1997.
    year += year < 80 ? 2000 : 1900;
    EXPECT_EQ(logdata::ValidDate(month, day, year), 0) << date;
    EXPECT_LT(std::stoi(time.substr(0, 2)), 24);
    EXPECT_LT(std::stoi(time.substr(2, 2)), 60);
    // Minutes on one continuous scale, so order holds across midnight and year ends: 01:30 on day
    // D is D * 1440 + 90. Two contacts may share a minute, hence the comparison with "greater or
    // equal".
    const long moment =
        (logdata::DayNumber(month, day, year) * 24L + std::stoi(time.substr(0, 2))) * 60 +
        std::stoi(time.substr(2, 2));
    EXPECT_GE(moment, previous);
    previous = moment;

    const std::uint8_t mark = logdata::GetByte(r, field::DelMark);
    // 255 marks a deleted contact and 32 one that was deleted and restored; 0 is the mark of
    // neither.
    EXPECT_TRUE(mark == 0 || mark == 32 || mark == 255) << int{mark};
    deleted += mark == 255;
    undeleted += mark == 32;
    with_qsl += logdata::GetByte(r, field::QSL) != 0;
    with_comment += !logdata::GetText(r, field::Cmnt).empty();
  }
  // Only presence is checked, not exact counts, so the generator's proportions can change without
  // breaking the test as long as each kind still turns up.
  EXPECT_GT(deleted, 0);
  EXPECT_GT(undeleted, 0);
  EXPECT_GT(with_qsl, 0);
  EXPECT_GT(with_comment, 0);
  // The span crosses 2000: both halves of the two-digit year window occur.
  EXPECT_EQ(logdata::GetText(contacts.front().record, field::Date).substr(4), "97");
  // As the contacts ascend in time, the first and last show the ends of the span: one must fall in
  // 1997 and the other in 2003.
  EXPECT_EQ(logdata::GetText(contacts.back().record, field::Date).substr(4), "03");
}

TEST(GenerateContactsTest, RepeatedCallsKeepNameAndQth) {
  std::map<std::string, std::string> seen;
  for (const Numbered& c : Generate(2000, 3)) {
    const std::string call = logdata::GetText(c.record, field::Call);
    const std::string who =
        logdata::GetText(c.record, field::Name) + "|" + logdata::GetText(c.record, field::Qth);
    // emplace leaves an existing entry alone and returns it, so each later contact with a call is
    // compared with the name and QTH of its first one.
    auto [it, fresh] = seen.emplace(call, who);
    EXPECT_EQ(it->second, who) << call;
  }
  EXPECT_LT(seen.size(), 2000u);  // calls are worked more than once
}

TEST(ReadCallSignsTest, KeepsUsableCallsInUpperCase) {
  lt::TempDir dir;
  // The lines are a comment, "w1aw" with a carriage return, "AB" (too short), "DL1*" (bad
  // character), "K1A/P" and "KABC" (no digit). Only the second and fifth may survive.
  lt::WriteAll("calls.scp",
               {'#', ' ', 'x',  '\n', 'w', '1', 'a', 'w', '\r', '\n', 'A', 'B', '\n', 'D', 'L',
                '1', '*', '\n', 'K',  '1', 'A', '/', 'P', '\n', 'K',  'A', 'B', 'C',  '\n'});
  EXPECT_EQ(ReadCallSigns("calls.scp"), (std::vector<std::string>{"W1AW", "K1A/P"}));
  EXPECT_TRUE(ReadCallSigns("missing.scp").empty());
}

// Runs the demolog binary with `args`; returns its exit status.
int RunDemolog(std::vector<std::string> args) {
  // The program path goes in before any pointers are taken, because inserting can move the
  // strings. The vector then stays unchanged, which keeps the pointers in argv valid until the
  // spawn.
  args.insert(args.begin(), DEMOLOG_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // posix_spawn finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and error of the child go to /dev/null, so its reports and expected complaints
  // stay out of the test output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  // Waiting for the child to end also means its files are complete when the caller reads them.
  waitpid(pid, &status, 0);
  // Death by a signal gives -1, as does a failed start; neither can be mistaken for a real exit
  // status, which is never negative.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemologTest, WritesAControlRecordAndContactsThatReadBack) {
  lt::TempDir dir;
  ASSERT_EQ(RunDemolog({"--call", "w1aw", "--contacts", "50", "--seed", "9", "--dir",
                        dir.path().string()}),
            0);
  const std::vector<unsigned char> bytes = lt::ReadAll("KESTO.DAT");
  // One control record and 50 contacts of 200 bytes each make 10200 bytes.
  ASSERT_EQ(bytes.size(), 51u * 200);

  logdata::LogFile log("KESTO.DAT");
  EXPECT_EQ(log.RecordCount(), 51);
  log.ReadRecord(1);
  // Built with the same "5" and 0 that the program passes, so the whole record can be compared.
  // The call was given as "w1aw" and must be stored in upper case.
  LogRecord expected_control = logdata::NewControlRecord();
  logdata::StoreSettings(expected_control, "W1AW", "5", 0);
  EXPECT_EQ(log.current(), expected_control);
  // The call field is six characters wide, so "W1AW" reads back with two blanks after it.
  EXPECT_EQ(logdata::UserCallText(log.current()), "W1AW  ");
  EXPECT_EQ(logdata::TimeZoneHours(log.current()), 5);
  EXPECT_EQ(logdata::GetByte(log.current(), logdata::control::SetupMark), '1');
  for (std::int32_t n = 2; n <= 51; ++n) {
    log.ReadRecord(n);
    EXPECT_FALSE(logdata::GetText(log.current(), field::Call).empty()) << n;
  }
  log.Close();
  EXPECT_EQ(lt::ReadAll("KESTO.DAT"), bytes);  // nothing was legacy: no rewrite
}

TEST(DemologTest, IndexHoldsTheAddFormKeysOfEveryContact) {
  lt::TempDir dir;
  ASSERT_EQ(RunDemolog({"--contacts", "120", "--seed", "4"}), 0);
  logdata::LogFile log("KESTO.DAT");
  ASSERT_EQ(index::IdxOpen("KESTO.IDX", 1, 0), 1);
  long keys = 0;
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    log.ReadRecord(n);
    index::LogKeys k = index::AddFormKeys(log.current());
    for (const std::optional<std::string>& key :
         {std::optional<std::string>(k.call), k.name, k.qth}) {
      // The name and QTH keys are optional; a contact without one adds nothing to the count.
      if (!key) continue;
      ++keys;
      // The search takes the record number as well as the key, since contacts with the same call
      // share a key and each needs its own entry.
      EXPECT_EQ(index::IdxFindEntry(key->c_str(), n, 0), n) << *key;
    }
  }
  ASSERT_EQ(index::IdxClose(0), 1);
  index::CheckResult check = index::CheckIndexFile("KESTO.IDX");
  EXPECT_TRUE(check.ok) << check.fault;
  // The searches above show that no key is missing; equal totals show that the index holds no
  // extra ones.
  EXPECT_EQ(check.entries, keys);
  // More than 240 keys for 120 contacts means that names and QTHs were indexed too, not just
  // calls.
  EXPECT_GT(keys, 2 * 120);
}

// KESTO.QSL and QSL.IDX hold what the add form's update gives for the
// contacts: counted here from the contacts themselves.
TEST(DemologTest, QslStatisticsAgreeWithTheContacts) {
  lt::TempDir dir;
  ASSERT_EQ(RunDemolog({"--contacts", "400", "--seed", "5"}), 0);
  std::array<int, 256> expected{};
  std::map<std::string, std::int32_t> outstanding;  // call -> first contact with a request
  logdata::LogFile log("KESTO.DAT");
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    log.ReadRecord(n);
    const Numbered c{n, log.current()};
    const std::string call = logdata::GetText(c.record, field::Call);
    // Every demo frequency has a point, so reading it back keeps its value.
    const double khz = logdata::NumericValue(logdata::GetText(c.record, field::Freq));
    // The first letter decides which group of counters is used: W1AW counts as US, VE3EJ does not.
    const bool us = std::string("AKNW").find(call[0]) != std::string::npos;
    const int band = logbook::BandIndex(khz);
    // Band 0 takes the last slot, 9, and the others move down by one, so band 1 is slot 0.
    const int slot = band == 0 ? 9 : band - 1;
    const std::uint8_t bits = logdata::GetByte(c.record, field::QSL);
    // Every contact counts here, deleted or not. Contacts start at word 23 for US calls and 33 for
    // others, received cards at 0 and 10; a US contact in band 3 thus raises word 25, and word 2
    // as well if its card has come.
    ++expected[(us ? 23 : 33) + slot];
    if (bits & logdata::kQslReceived) ++expected[(us ? 0 : 10) + slot];
    // A request is open while the other station wants a card and none has been sent; a card is
    // awaited while one is wanted and has not been received.
    const bool requested = (bits & logdata::kQslHeWants) && !(bits & logdata::kQslSent);
    const bool awaited = (bits & logdata::kQslYouWant) && !(bits & logdata::kQslReceived);
    expected[20] += requested;
    expected[21] += awaited;
    // A contact open both ways raises both counters but makes one entry, and emplace keeps the
    // first contact of a call when later ones are open too.
    if (requested || awaited) outstanding.emplace(call, c.n);
  }
  log.Close();
  const std::vector<unsigned char> bytes = lt::ReadAll("KESTO.QSL");
  ASSERT_EQ(bytes.size(), 512u);
  for (int i = 0; i < 256; ++i) {
    // Each counter is a signed 16-bit number, low byte first: bytes 44 and 1 give 44 + 256 = 300.
    const int stored = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    EXPECT_EQ(stored, expected[i]) << "w" << i;
  }
  // Guards against a run in which both totals agree merely because they are zero.
  EXPECT_GT(expected[20], 0);
  EXPECT_GT(expected[21], 0);

  ASSERT_EQ(index::IdxOpen("QSL.IDX", 0, 1), 1);
  std::map<std::string, std::int32_t> stored;
  // Walks the index from its first entry until -1 marks the end, collecting the record number
  // stored for each call.
  for (std::int32_t r = index::IdxFirst(1); r != -1; r = index::IdxNext(1))
    stored.emplace(index::IdxCurrentKey(1), r);
  ASSERT_EQ(index::IdxClose(1), 1);
  EXPECT_EQ(stored, outstanding);
  index::CheckResult check = index::CheckIndexFile("QSL.IDX");
  EXPECT_TRUE(check.ok) << check.fault;
}

TEST(DemologTest, EmptyCallLeavesTheNewControlRecord) {
  lt::TempDir dir;
  ASSERT_EQ(RunDemolog({"--call", "", "--contacts", "3"}), 0);
  const std::vector<unsigned char> bytes = lt::ReadAll("KESTO.DAT");
  ASSERT_EQ(bytes.size(), 4u * 200);
  const LogRecord control = logdata::NewControlRecord();
  // Compares only the first 200 bytes of the file, the control record, with one that has had no
  // settings stored.
  EXPECT_TRUE(std::equal(control.begin(), control.end(), bytes.begin()));
}

TEST(DemologTest, RefusesToReplaceALogUnlessForced) {
  lt::TempDir dir;
  // The lower-case name tests that an existing log is found whatever its case, even where the file
  // system tells cases apart.
  lt::WriteAll("kesto.dat", {'x'});
  EXPECT_EQ(RunDemolog({"--contacts", "5"}), 1);
  EXPECT_EQ(lt::ReadAll("kesto.dat"), std::vector<unsigned char>{'x'});
  EXPECT_EQ(RunDemolog({"--contacts", "5", "--force"}), 0);
  // The one-byte file has become a log of 1200 bytes: the control record and five contacts.
  EXPECT_EQ(lt::ReadAll("kesto.dat").size(), 6u * 200);
  // The existing name was reused: no second log beside it.
  int logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (platform::SameFileName(entry.path().filename().string(), "KESTO.DAT")) ++logs;
  }
  EXPECT_EQ(logs, 1);
}

TEST(DemologTest, RejectsBadArguments) {
  lt::TempDir dir;
  // "TOOLONG" has seven characters, one over the limit. The others are a blank in the call, a
  // number below the range, text after a number, a missing value, an unknown option and a
  // directory that cannot be read.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--call", "TOOLONG"},
                                             {"--call", "W1 AW"},
                                             {"--contacts", "-1"},
                                             {"--contacts", "12x"},
                                             {"--seed"},
                                             {"--bogus"},
                                             {"--dir", "/nonexistent/dir"}}) {
    EXPECT_NE(RunDemolog(args), 0) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  // The temporary directory is still without a log, so none of the rejected runs wrote one there.
  EXPECT_FALSE(std::filesystem::exists("KESTO.DAT"));
}

}  // namespace
}  // namespace kesto::demolog
