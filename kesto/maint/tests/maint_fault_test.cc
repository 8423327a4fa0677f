// Every write, fsync, rename and ftruncate of a maintenance run failing in
// turn: afterwards, once the start-up has finished what the intent file
// names, the four log files are all the old ones or all the new ones, and
// both indexes check clean.
#include <gtest/gtest.h>

#include <filesystem>

#include "index/check.h"
#include "kesto/maint/maint_run.h"
#include "kesto/maint/tests/maint_fixture.h"
#include "logdata/log_replacement.h"
#include "tests/support/fault_runs.h"

namespace kesto::maint {
namespace {

class MaintFaultTest : public testing::MaintFixture {};

TEST_F(MaintFaultTest, AFailingFileCallLeavesTheOldOrTheNewFiles) {
  std::vector<testing::Contact> contacts;
  for (int i = 0; i < 300; ++i) {
    contacts.push_back({.call = "SM" + std::to_string((i * 31) % 97),
                        .date = i % 2 ? "061599" : "010101",
                        .time = std::to_string(1000 + (i * 13) % 900),
                        .name = "Anna",
                        .qth = "Uppsala",
                        .qsl = static_cast<std::uint8_t>(i % 16),
                        .del_mark = static_cast<std::uint8_t>(i % 9 == 0 ? 255 : 0)});
  }
  WriteLog(contacts);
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
