// A kill -9 at many moments of an import of many contacts: once what the
// intent file names is finished (as every program does at its start), the
// four log files and the companion are either all the old ones or all the
// new ones.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "index/check.h"
#include "kesto-adif/tests/adif_fixture.h"
#include "logbook/logbook.h"
#include "logdata/log_replacement.h"

namespace kesto::adif::testing {
namespace {

class ImportKillTest : public AdifTest {
 protected:
  // Imports `adi` into log_ in a child process, killed `kill_after_us` after
  // it started (never when negative) or at replacement step `stop_at_step`.
  // True when it ran to its end.
  bool RunInChild(const std::string& adi, long kill_after_us, int stop_at_step = -1) {
    return AdifTest::RunInChild(
        log_, [&] { return ImportLog(adi, {.file_name = "in.adi"}).fault.empty(); },
        kill_after_us, stop_at_step);
  }

  std::string Settle(const std::map<std::string, std::string>& old_set,
                     const std::map<std::string, std::string>& new_set) {
    In(log_, [] {
      std::string error;
      EXPECT_NE(logdata::FinishLogReplacement(&error), logdata::FinishResult::kDamaged) << error;
      EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok);
      EXPECT_TRUE(index::CheckIndexFile("QSL.IDX").ok);
      return 0;
    });
    const auto now = LogFileBytes(log_);
    if (now == old_set) return "old";
    if (now == new_set) return "new";
    return "mixed";
  }
};

TEST_F(ImportKillTest, AKillAtAnyMomentLeavesTheOldOrTheNewLog) {
  std::vector<logdata::LogRecord> existing;
  for (int i = 0; i < 300; ++i)
    existing.push_back(Contact({.call = "SM" + std::to_string(i % 97) + "X",
                                .name = "Anna",
                                .qth = "Uppsala",
                                .qsl = static_cast<std::uint8_t>(i % 16)}));
  MakeLog(log_, existing);
  const std::string adi = NumberedAdi(3000);
  const auto old_set = LogFileBytes(log_);

  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunInChild(adi, -1));
  const long run_us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  const auto new_set = LogFileBytes(log_);
  ASSERT_NE(new_set.at("KESTO.DAT"), old_set.at("KESTO.DAT"));
  ASSERT_NE(new_set.at("KESTO.ADX"), "(none)");

  auto restore = [&] {
    RestoreLogFiles(log_, old_set);
    for (const auto& pair : logdata::kReplacementPairs) std::filesystem::remove(log_ / pair.work);
    std::filesystem::remove(log_ / logdata::kCompanionPair.work);
    std::filesystem::remove(log_ / logdata::kIntentFileName);
    std::filesystem::remove(log_ / logdata::kIntentWorkName);
  };
  std::map<std::string, int> seen;
  for (int step = 0; step <= 6; ++step) {
    restore();
    RunInChild(adi, -1, step);
    seen[Settle(old_set, new_set)]++;
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<long> moment(0, run_us + run_us / 4);
  for (int i = 0; i < 30; ++i) {
    restore();
    RunInChild(adi, moment(rng));
    const std::string outcome = Settle(old_set, new_set);
    seen[outcome]++;
    ASSERT_NE(outcome, "mixed") << "kill " << i;
  }
  EXPECT_EQ(seen["mixed"], 0);
  EXPECT_GT(seen["new"], 0);
  EXPECT_GT(seen["old"], 0);
}

// A few contacts go in as one add of the logbook: a kill at any of its steps
// (the intent, the records, each contact's keys, the counters, the end) and
// the same import run again give the log one undisturbed import gives.
TEST_F(ImportKillTest, AKillDuringAFewContactsThenTheSameImportAgainEqualsOneImport) {
  std::vector<logdata::LogRecord> existing;
  for (int i = 0; i < 300; ++i)
    existing.push_back(Contact({.call = "SM" + std::to_string(i % 97) + "X",
                                .qsl = static_cast<std::uint8_t>(i % 16)}));
  MakeLog(log_, existing);
  const auto old_set = LogFileBytes(log_);
  std::string adi;
  const int kContacts = 8;  // 8 x 16 < 300: the one-by-one path
  for (int i = 0; i < kContacts; ++i)
    adi += "<CALL:5>G" + std::to_string(100 + i) + "X<QSO_DATE:8>20240101<TIME_ON:4>1200"
           "<NAME:3>bob<QTH:5>leeds<QSL_RCVD:1>Y<QSL_SENT:1>R<EOR>\n";
  ASSERT_TRUE(RunInChild(adi, -1));
  const auto undisturbed = LogFileBytes(log_);
  ASSERT_NE(undisturbed, old_set);

  const int steps = 1 + 1 + kContacts + 1 + 1;
  for (int kill_at = 1; kill_at <= steps; ++kill_at) {
    SCOPED_TRACE("killed at step " + std::to_string(kill_at));
    RestoreLogFiles(log_, old_set);
    const pid_t pid = fork();
    if (pid == 0) {
      static int left;
      left = kill_at;
      logbook::Logbook::SetAddStepHook([](int) {
        if (--left == 0) raise(SIGKILL);
      });
      if (::chdir(log_.c_str()) != 0) _exit(2);
      ImportLog(adi, {.file_name = "in.adi"});
      _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(RunInChild(adi, -1));
    EXPECT_EQ(LogFileBytes(log_), undisturbed);
    EXPECT_FALSE(std::filesystem::exists(log_ / "KESTO.ADD"));
  }
}

}  // namespace
}  // namespace kesto::adif::testing
