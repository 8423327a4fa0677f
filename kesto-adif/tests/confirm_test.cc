// kesto-adif confirm over a hand-made log: a LoTW report in the layout LoTW
// downloads (free text, a header of APP_LoTW_ fields, one field a line,
// QSL_RCVD and QSLRDATE, the closing APP_LoTW_EOF), matches, contacts
// already confirmed, contacts not in the log, ambiguous ones; a second run
// changes nothing; a kill at any moment leaves the log as before or after.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "index/check.h"
#include "kesto-adif/log_confirm.h"
#include "kesto-adif/tests/adif_fixture.h"
#include "logbook/qsl_delta.h"
#include "logdata/companion_check.h"
#include "logdata/log_companion.h"
#include "logdata/log_replacement.h"
#include "platform/files/log_lock.h"

namespace kesto::adif::testing {
namespace {

// Builds one record of a report with a field on each line, taking each length from the value, so
// that W1AW under CALL becomes <CALL:4>W1AW. The timestamp is cut out of `date` and `time`:
// 20240315 and 0905 give 2024-03-15T09:05:00Z. Seconds in `time` are kept in TIME_ON but not in
// the timestamp, so both 0905 and 184500 can be passed.
std::string LotwRecord(std::string_view call, std::string_view band, std::string_view mode,
                       std::string_view date, std::string_view time) {
  auto field = [](std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value) +
           "\n";
  };
  std::string r;
  r += field("APP_LoTW_OWNCALL", "DL1ABC");
  r += field("STATION_CALLSIGN", "DL1ABC");
  r += field("CALL", call);
  r += field("BAND", band);
  r += field("MODE", mode);
  // A mode other than CW and SSB falls into DATA, as FT8 does.
  r += field("APP_LoTW_MODEGROUP", mode == "CW" ? "CW" : mode == "SSB" ? "PHONE" : "DATA");
  r += field("QSO_DATE", date);
  r += field("TIME_ON", time);
  r += field("APP_LoTW_QSO_TIMESTAMP",
             std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" +
                 std::string(date.substr(6, 2)) + "T" + std::string(time.substr(0, 2)) + ":" +
                 std::string(time.substr(2, 2)) + ":00Z");
  r += field("QSL_RCVD", "Y");
  r += field("QSLRDATE", "20240318");
  r += field("APP_LoTW_RXQSL", "2024-03-18 11:22:33");
  r += "<eor>\n\n";
  return r;
}

// The calls and times are chosen against HandMadeLog(), so the two have to be changed together:
// each record stands for one outcome that ConfirmationsOfALotwReport counts.
std::string LotwReport() {
  std::string text =
      "ARRL Logbook of the World Status Report\n"
      "Generated at 2024-03-20 10:11:12\n"
      "for dl1abc\n"
      "Query:\n"
      "    QSL ONLY: YES\n"
      "QSL RX SINCE: 2024-03-01 00:00:00 (user supplied value)\n\n"
      "<PROGRAMID:4>LoTW\n"
      "<APP_LoTW_LASTQSL:19>2024-03-19 18:45:12\n\n"
      "<APP_LoTW_NUMREC:1>6\n\n"
      "<eoh>\n\n";
  text += LotwRecord("DL1AB", "20M", "FT8", "20240315", "184500");  // matches, 12 s apart
  text += LotwRecord("OH1AA", "40M", "CW", "20240315", "0905");     // matches at 08:40
  text += LotwRecord("K1ABC", "40M", "CW", "20240310", "1200");     // already received
  text += LotwRecord("JA1XX", "20M", "FT8", "20240315", "1000");    // not in the log
  text += LotwRecord("OH1AA", "40M", "CW", "20240315", "1015");     // 95 minutes off
  text += LotwRecord("W1AW", "20M", "SSB", "20240312", "1210");     // two contacts fit
  text += LotwRecord("SM5ABC", "20M", "SSB", "20240312", "1210");   // CW in the log
  text += "<APP_LoTW_EOF>\n";
  return text;
}

// Dates here are in the log's order of month, day and two-digit year: 031524 is the day a report
// writes as 20240315.
logdata::LogRecord LogContact(const char* call, const char* date, const char* time,
                              const char* freq, std::int16_t mode, std::uint8_t qsl = 0) {
  return Contact(
      {.call = call, .date = date, .time = time, .freq = freq, .mode = mode, .qsl = qsl});
}

// The control record is record 1, so these contacts are records 2 to 7 in this order, and the
// tests address them by those numbers. OH1AA starts with a wanted card and K1ABC with one already
// received.
std::vector<logdata::LogRecord> HandMadeLog() {
  return {
      LogContact("DL1AB", "031524", "1845", "14074.00", 40),
      LogContact("OH1AA", "031524", "0840", "7010.00", 2, logdata::kQslYouWant),
      LogContact("K1ABC", "031024", "1201", "7020.00", 2, logdata::kQslReceived),
      LogContact("W1AW", "031224", "1200", "14200.00", 31),
      LogContact("W1AW", "031224", "1220", "14250.00", 31),
      LogContact("SM5ABC", "031224", "1210", "14020.00", 2),
  };
}

// ConfirmLog is given no directory and works on the log in the current one, so this enters `dir`
// for the call and goes back afterwards. The current directory belongs to the whole process, so
// relative paths mean something else meanwhile.
ConfirmSummary Confirm(const std::filesystem::path& dir, std::string_view text,
                       bool dry_run = false) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ConfirmSummary s = ConfirmLog(text, {.dry_run = dry_run, .file_name = "lotwreport.adi"});
  std::filesystem::current_path(old);
  return s;
}

// The statistics a rebuild gives: every live contact counted anew with its bits.
logbook::QslCounters Rebuilt(const std::filesystem::path& dir) {
  logbook::QslCounters counters{};
  const std::string bytes = ReadFile(dir / "KESTO.DAT");
  // Starting at 200 skips the control record, and the bound leaves out an incomplete record at the
  // end.
  for (std::size_t at = 200; at + 200 <= bytes.size(); at += 200) {
    logdata::LogRecord r;
    std::copy_n(bytes.begin() + static_cast<long>(at), 200, r.begin());
    if (logdata::IsDeleted(r)) continue;
    // Old bits of 0 with the new-contact flag count each contact as if it had just been added,
    // independently of the updates that confirm makes.
    logbook::ApplyQslDelta(counters, r, 0, logdata::GetByte(r, logdata::field::QSL), true);
  }
  return counters;
}

// The companion fields of contact n of the log in `dir`, by name.
std::map<std::string, std::string> CompanionOf(const std::filesystem::path& dir, int n) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  logdata::Companion companion;
  std::string error;
  EXPECT_TRUE(companion.Load(error)) << error;
  const std::string bytes = ReadFile("KESTO.DAT");
  logdata::LogRecord r;
  // Records are numbered from 1, so record n starts at (n - 1) * 200; contact 2 is at byte 200.
  // Find gets the record's bytes as well as its number, so both have to come from the same log.
  std::copy_n(bytes.begin() + (n - 1) * 200, 200, r.begin());
  std::map<std::string, std::string> out;
  for (const auto& f : companion.Find(n, r)) out[std::string(f.name)] = std::string(f.value);
  std::filesystem::current_path(old);
  return out;
}

// The QSL bits are the last byte of a record: for record 2 that is byte 399 of the file.
std::uint8_t QslOf(const std::filesystem::path& dir, int n) {
  return static_cast<std::uint8_t>(
      ReadFile(dir / "KESTO.DAT")[static_cast<std::size_t>(n) * 200 - 1]);
}

// Goes through a dry run, a real run and a repeat on the same log, and checks the summary, the QSL
// bytes, the statistics, the request index, the companion and the export after them.
TEST_F(AdifTest, ConfirmationsOfALotwReport) {
  MakeLog(log_, HandMadeLog());
  const auto before = Files(log_);
  const ConfirmSummary dry = Confirm(log_, LotwReport(), true);
  ASSERT_EQ(dry.fault, "");
  EXPECT_EQ(dry.confirmed_now, 2);
  // The whole directory is compared, so a dry run may not leave a new file behind either.
  EXPECT_EQ(Files(log_), before);

  const ConfirmSummary s = Confirm(log_, LotwReport());
  ASSERT_EQ(s.fault, "");
  // All seven records end in one of the outcomes below: 2 confirmed, 1 already confirmed, 3 not in
  // the log and 1 ambiguous.
  EXPECT_EQ(s.read, 7);
  EXPECT_EQ(s.confirmations, 7);
  EXPECT_EQ(s.confirmed_now, 2);
  EXPECT_EQ(s.already, 1);
  // Three ways to miss: a call the log does not have, a time 95 minutes from the logged 08:40, and
  // SSB against a contact logged in CW.
  EXPECT_EQ(s.not_in_log,
            (std::vector<std::string>{"JA1XX 20240315 1000 20M FT8", "OH1AA 20240315 1015 40M CW",
                                      "SM5ABC 20240312 1210 20M SSB"}));
  // 12:10 is ten minutes from both W1AW contacts, at 12:00 and 12:20. Neither is picked; the loop
  // below checks that records 5 and 6 keep a QSL byte of 0.
  EXPECT_EQ(s.ambiguous, (std::vector<std::string>{"W1AW 20240312 1210 20M SSB (records 5 6)"}));
  const std::string text = ConfirmSummaryText(s, {.file_name = "lotwreport.adi"});
  EXPECT_NE(text.find("confirmed now: 2\n  already confirmed: 1\n  not in the log: 3\n"),
            std::string::npos)
      << text;

  // "Rcvd QSL" on the two matches, every other contact as it was.
  EXPECT_EQ(QslOf(log_, 2), logdata::kQslReceived);
  // The received bit is added to the byte, and the earlier wish for a card stays set.
  EXPECT_EQ(QslOf(log_, 3), logdata::kQslReceived | logdata::kQslYouWant);
  for (int n : {5, 6, 7}) EXPECT_EQ(QslOf(log_, n), 0) << n;
  EXPECT_EQ(QslOf(log_, 4), logdata::kQslReceived);
  // The stored statistics must equal a full recount, which would show a contact counted twice or
  // not at all.
  EXPECT_EQ(Counters(log_), Rebuilt(log_));
  // OH1AA no longer awaits a card: QSL.IDX lost its request.
  EXPECT_TRUE(IndexEntries(log_ / "QSL.IDX", false).empty());
  // The entries alone do not prove the file sound, so its structure is checked too.
  EXPECT_TRUE(index::CheckIndexFile((log_ / "QSL.IDX").string()).ok);

  // The service's status and date in the companion.
  EXPECT_EQ(CompanionOf(log_, 2), (std::map<std::string, std::string>{
                                      {"LOTW_QSL_RCVD", "Y"}, {"LOTW_QSLRDATE", "20240318"}}));
  const std::string adi = Export(log_);
  EXPECT_NE(Records(adi)[0].find("<QSL_RCVD:1>Y"), std::string::npos);
  EXPECT_NE(Records(adi)[0].find("<LOTW_QSL_RCVD:1>Y <LOTW_QSLRDATE:8>20240318"), std::string::npos)
      << Records(adi)[0];

  // Twice: nothing changes.
  const auto once = Files(log_);
  const ConfirmSummary again = Confirm(log_, LotwReport());
  ASSERT_EQ(again.fault, "");
  EXPECT_EQ(again.confirmed_now, 0);
  // The one already confirmed before, plus the two the first run confirmed.
  EXPECT_EQ(again.already, 3);
  EXPECT_EQ(Files(log_), once);
}

// eQSL's inbox and Club Log name their confirmations in their own fields.
TEST_F(AdifTest, ConfirmationsOfEqslAndClubLog) {
  // `what` labels the failure messages and also names the case's own log directory, so it must be
  // unique; `kept` is the complete set of companion fields expected for DL1AB.
  struct Case {
    const char* what;
    std::string file;
    std::map<std::string, std::string> kept;
  } cases[] = {
      {"eQSL inbox",
       "eQSL.cc DownloadInBox\n<PROGRAMID:21>eQSL.cc DownloadInBox<EOH>\n"
       "<CALL:5>DL1AB<QSO_DATE:8>20240315<TIME_ON:4>1850<BAND:3>20M<MODE:3>FT8"
       "<QSL_RCVD:1>Y<QSLRDATE:8>20240319<EOR>\n",
       {{"EQSL_QSL_RCVD", "Y"}, {"EQSL_QSLRDATE", "20240319"}}},
      {"Club Log",
       "<PROGRAMID:7>ClubLog<EOH>\n<CALL:5>DL1AB<QSO_DATE:8>20240315<TIME_ON:4>1845"
       "<FREQ:6>14.074<MODE:3>FT8<QSL_RCVD:1>Y<QSLRDATE:8>20240320"
       "<LOTW_QSL_RCVD:1>N<EOR>\n",
       {{"QSLRDATE", "20240320"}}},
  };
  // Both files confirm the DL1AB contact logged at 18:45 on 14074.00. The first is five minutes
  // off and names the band; the second gives only a frequency, 14.074, which has to be matched to
  // the log's figure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = temp_.path() / c.what;
    MakeLog(dir, HandMadeLog());
    const ConfirmSummary s = Confirm(dir, c.file);
    ASSERT_EQ(s.fault, "");
    EXPECT_EQ(s.confirmed_now, 1);
    EXPECT_EQ(QslOf(dir, 2), logdata::kQslReceived);
    const std::map<std::string, std::string> kept = CompanionOf(dir, 2);
    // The maps are compared whole, so a field too many fails as well: the LOTW_QSL_RCVD of N in
    // the second file must not reach the companion, nor keep the contact from being confirmed.
    EXPECT_EQ(kept, c.kept);
  }
}

// A second process holds the lock while confirm runs in this one; confirm has to report the log as
// in use and change nothing.
TEST_F(AdifTest, ConfirmTakesTheLock) {
  MakeLog(log_, HandMadeLog());
  const pid_t holder = fork();
  if (holder == 0) {
    // The child leaves through _exit at every point, so it does not run the test program's exit
    // handlers or remove the temporary directory its parent still uses.
    if (::chdir(log_.c_str()) != 0) _exit(2);
    platform::LogLock lock;
    if (lock.Take() != platform::LogLock::Status::kHeld) _exit(3);
    ::sleep(5);
    _exit(0);
  }
  ::usleep(200000);
  // The child has had 0.2 seconds to take the lock and keeps it for 5, so the call below has to
  // fall within that time. Taking the snapshot now also includes whatever file the lock itself may
  // create.
  const auto before = Files(log_);
  const ConfirmSummary s = Confirm(log_, LotwReport());
  EXPECT_NE(s.fault.find("in use"), std::string::npos) << s.fault;
  EXPECT_EQ(Files(log_), before);
  // Ends the child without waiting out its sleep; waitpid then collects it so that no zombie
  // remains.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

// An undisturbed run first yields the finished set of files and its duration. The log is then put
// back before each further run, which is stopped at a replacement step or killed at a random
// moment, and the files are compared with the two known sets.
TEST_F(AdifTest, AKillDuringConfirmLeavesTheLogAsBeforeOrAfter) {
  std::vector<logdata::LogRecord> contacts = HandMadeLog();
  for (int i = 0; i < 3000; ++i)
    contacts.push_back(LogContact(("G" + std::to_string(1000 + i) + "X").c_str(), "010224", "1200",
                                  "14074.00", 40, logdata::kQslYouWant));
  MakeLog(log_, contacts);
  std::string report = LotwReport();
  for (int i = 0; i < 3000; i += 2)
    report += LotwRecord("G" + std::to_string(1000 + i) + "X", "20m", "FT8", "20240101", "1205");
  auto files = [&] {
    std::map<std::string, std::string> out;
    // The companion does not exist before the first run, so absence is recorded as a value of its
    // own and compares like file contents.
    for (const char* name : {"KESTO.DAT", "KESTO.IDX", "QSL.IDX", "KESTO.QSL", "KESTO.ADX"})
      out[name] = std::filesystem::exists(log_ / name) ? ReadFile(log_ / name) : "(none)";
    return out;
  };
  const auto old_set = files();
  // Each of the two arguments is switched off by -1, so run(-1, -1) goes to the end, and its
  // result then says whether confirm reported no fault.
  auto run = [&](long kill_after_us, int stop_at_step) {
    return RunInChild(
        log_, [&] { return ConfirmLog(report, {.file_name = "r.adi"}).fault.empty(); },
        kill_after_us, stop_at_step);
  };
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(run(-1, -1));
  const long run_us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  const auto new_set = files();
  // If the two sets were equal, every later outcome would be called old and the test would prove
  // nothing.
  ASSERT_NE(new_set.at("KESTO.DAT"), old_set.at("KESTO.DAT"));
  auto restore = [&] {
    for (const auto& [name, bytes] : old_set) {
      if (bytes == "(none)")
        std::filesystem::remove(log_ / name);
      else
        WriteFile(log_ / name, bytes);
    }
    // Work and intent files of the previous round must go too, or settle() could finish that
    // round's replacement on top of the restored files.
    for (const auto& pair : logdata::kReplacementPairs) std::filesystem::remove(log_ / pair.work);
    std::filesystem::remove(log_ / logdata::kCompanionPair.work);
    std::filesystem::remove(log_ / logdata::kIntentFileName);
    std::filesystem::remove(log_ / logdata::kIntentWorkName);
  };
  // Finishes whatever replacement the stopped run left pending, as the next start of a program
  // would, and only then names the state: comparing earlier could catch the set halfway through
  // its renames.
  auto settle = [&] {
    In(log_, [] {
      std::string error;
      EXPECT_NE(logdata::FinishLogReplacement(&error), logdata::FinishResult::kDamaged) << error;
      return 0;
    });
    const auto now = files();
    return now == old_set ? "old" : now == new_set ? "new" : "mixed";
  };
  std::map<std::string, int> seen;
  for (int step = 0; step <= 6; ++step) {
    restore();
    run(-1, step);
    seen[settle()]++;
  }
  std::mt19937 rng(5);
  // The range reaches a quarter past the measured time, so some kills may come after the work is
  // done: a run of 80,000 microseconds gives moments up to 100,000. The fixed seed keeps the
  // sequence of random numbers the same from run to run.
  std::uniform_int_distribution<long> moment(0, run_us + run_us / 4);
  for (int i = 0; i < 20; ++i) {
    restore();
    run(moment(rng), -1);
    const std::string outcome = settle();
    seen[outcome]++;
    ASSERT_NE(outcome, "mixed") << "kill " << i;
  }
  // Both outcomes must have occurred, otherwise the stops all fell on one side of the point where
  // the new set takes over.
  EXPECT_GT(seen["new"], 0);
  EXPECT_GT(seen["old"], 0);
}

}  // namespace
}  // namespace kesto::adif::testing
