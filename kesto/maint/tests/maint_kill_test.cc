// A kill -9 at many moments of a maintenance run, and each of its file calls
// failing in turn: afterwards, once the start-up has finished what the intent
// file names, the four log files are either all the old ones or all the new
// ones, and the indexes check clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "index/check.h"
#include "kesto/maint/maint_run.h"
#include "kesto/maint/tests/maint_fixture.h"
#include "logdata/companion_check.h"
#include "logdata/log_replacement.h"
#include "tests/support/fault_runs.h"

namespace kesto::maint {
namespace {

class MaintKillTest : public testing::MaintFixture {
 protected:
  // Runs the maintenance in a child process; when `kill_after_us` >= 0 the
  // child is killed that long after it started. True when it ran to its end.
  static bool RunInChild(long kill_after_us, int stop_at_step = -1) {
    return test_support::RunInKilledChild(
        [] {
          testing::RecordedProgress progress;
          return RunMaintenance(progress).replaced;
        },
        kill_after_us, stop_at_step);
  }

  // What KESTO does at start-up, then which set of files is there.
  std::string Settle(const std::map<std::string, std::string>& old_set,
                     const std::map<std::string, std::string>& new_set) {
    std::string error;
    EXPECT_NE(logdata::FinishLogReplacement(&error), logdata::FinishResult::kDamaged) << error;
    auto now = LogFileBytes();
    EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok);
    EXPECT_TRUE(index::CheckIndexFile("QSL.IDX").ok);
    const logdata::CompanionCheck adx = logdata::CheckCompanionFile("KESTO.ADX", "KESTO.DAT");
    EXPECT_TRUE(adx.ok && adx.stale == 0) << adx.fault << " " << adx.stale;
    if (now == old_set) return "old";
    if (now == new_set) return "new";
    return "mixed";
  }
};

TEST_F(MaintKillTest, AKillAtAnyMomentLeavesTheOldOrTheNewFiles) {
  // Deleted contacts among them, and every contact with companion fields.
  WriteLog(MixedContacts(3000));
  WriteCompanionOfCalls();
  const auto old_set = LogFileBytes();
  const std::string old_dat = old_set.at("KESTO.DAT");

  // The new set, and how long a whole run takes here.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunInChild(-1));
  long run_us = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start)
                    .count();
  const auto new_set = LogFileBytes();
  ASSERT_NE(new_set.at("KESTO.DAT"), old_dat);
  ASSERT_NE(new_set.at("KESTO.ADX"), old_set.at("KESTO.ADX"));

  auto restore = [&] {
    for (const auto& [name, bytes] : old_set) testing::WriteFile(name, bytes);
    RemoveWorkFiles();
  };
  std::map<std::string, int> seen;
  // Every step of the replacement itself.
  for (int step = 0; step <= 6; ++step) {
    restore();
    RunInChild(-1, step);
    seen[Settle(old_set, new_set)]++;
  }
  // And moments spread over the whole run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<long> moment(0, run_us + run_us / 4);
  for (int i = 0; i < 40; ++i) {
    restore();
    RunInChild(moment(rng));
    std::string outcome = Settle(old_set, new_set);
    seen[outcome]++;
    ASSERT_NE(outcome, "mixed") << "kill " << i;
  }
  EXPECT_EQ(seen["mixed"], 0);
  EXPECT_GT(seen["new"], 0);
  EXPECT_GT(seen["old"], 0);
}

// Each write, fsync, rename and ftruncate failing in turn: the same.
TEST_F(MaintKillTest, AFailingFileCallLeavesTheOldOrTheNewFiles) {
  WriteLog(MixedContacts(300));
  const auto old_set = LogFileBytes();
  auto run = [] {
    testing::RecordedProgress progress;
    return RunMaintenance(progress).replaced ? 0 : 1;
  };
  ASSERT_EQ(test_support::RunWithFault(run, {}).exit_code, 0);
  const auto new_set = LogFileBytes();
  ASSERT_NE(new_set.at("KESTO.DAT"), old_set.at("KESTO.DAT"));

  auto restore = [&] {
    for (const auto& [name, bytes] : old_set) testing::WriteFile(name, bytes);
    RemoveWorkFiles();
    std::filesystem::remove(logdata::kIntentFileName);
  };
  std::map<std::string, int> seen;
  const int runs = test_support::ForEveryFailingCall(
      run, restore, [&](const std::string& what, const test_support::FaultedRun& ended) {
        std::string error;
        ASSERT_NE(logdata::FinishLogReplacement(&error), logdata::FinishResult::kDamaged)
            << what << ": " << error;
        const auto now = LogFileBytes();
        const std::string outcome = now == old_set ? "old" : now == new_set ? "new" : "mixed";
        EXPECT_NE(outcome, "mixed") << what;
        // A run that says it replaced the files did.
        if (ended.exit_code == 0) {
          EXPECT_EQ(outcome, "new") << what;
        }
        EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok) << what;
        EXPECT_TRUE(index::CheckIndexFile("QSL.IDX").ok) << what;
        seen[outcome]++;
      });
  EXPECT_GT(runs, 10);
  EXPECT_GT(seen["old"], 0);
  EXPECT_EQ(seen["mixed"], 0);
}

}  // namespace
}  // namespace kesto::maint
