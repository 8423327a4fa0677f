// Every write, fsync, rename and ftruncate of an import failing in turn, on
// both of its paths: afterwards (once the intent file is finished, as every
// program does at its start) the log is the old one or the new one and its
// indexes check clean.
#include <gtest/gtest.h>

#include <filesystem>

#include "adif/tests/adif_fixture.h"
#include "index/check.h"
#include "logdata/log_replacement.h"
#include "tests/support/fault_runs.h"

namespace kesto::adif::testing {
namespace {

class ImportFaultTest : public AdifTest {
 protected:
  // Imports `count` contacts into a log of `existing` ones with each file
  // call failing in turn; returns how often the old and the new log were
  // found (and "mixed" for anything else).
  std::map<std::string, int> Faulted(int existing, int count) {
    std::vector<logdata::LogRecord> contacts;
    for (int i = 0; i < existing; ++i)
      contacts.push_back(Contact({.call = "SM" + std::to_string(i) + "X",
                                  .name = "Anna",
                                  .qsl = static_cast<std::uint8_t>(i % 16)}));
    MakeLog(log_, contacts);
    const auto old_set = LogFileBytes(log_);
    const std::string adi = NumberedAdi(count);
    auto run = [&] {
      if (::chdir(log_.c_str()) != 0) return 99;
      return ImportLog(adi, {.file_name = "in.adi"}).fault.empty() ? 0 : 1;
    };
    EXPECT_EQ(test_support::RunWithFault(run, {}).exit_code, 0);
    const auto new_set = LogFileBytes(log_);
    EXPECT_NE(new_set.at("KESTO.DAT"), old_set.at("KESTO.DAT"));
    auto restore = [&] {
      for (const auto& [name, bytes] : old_set) WriteFile(log_ / name, bytes);
      for (const auto& pair : logdata::kReplacementPairs) std::filesystem::remove(log_ / pair.work);
      std::filesystem::remove(log_ / logdata::kIntentFileName);
    };
    std::map<std::string, int> seen;
    test_support::ForEveryFailingCall(
        run, restore, [&](const std::string& what, const test_support::FaultedRun& ended) {
          In(log_, [&] {
            std::string error;
            EXPECT_NE(logdata::FinishLogReplacement(&error), logdata::FinishResult::kDamaged)
                << what << ": " << error;
            EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok) << what;
            EXPECT_TRUE(index::CheckIndexFile("QSL.IDX").ok) << what;
            return 0;
          });
          const auto now = LogFileBytes(log_);
          const std::string outcome = now == old_set ? "old" : now == new_set ? "new" : "mixed";
          if (ended.exit_code == 0) {
            EXPECT_EQ(outcome, "new") << what;
          }
          seen[outcome]++;
          // Whatever happened, the contacts that were there stay as they
          // were, and the log holds whole records only.
          const std::string& dat = now.at("KESTO.DAT");
          EXPECT_EQ(dat.compare(0, old_set.at("KESTO.DAT").size(), old_set.at("KESTO.DAT")), 0)
              << what;
          EXPECT_EQ(dat.size() % logdata::kRecordLength, 0u) << what;
        });
    return seen;
  }
};

TEST_F(ImportFaultTest, ManyContactsReplaceTheFilesTogetherOrNotAtAll) {
  auto seen = Faulted(20, 200);
  EXPECT_GT(seen["old"], 0);
  EXPECT_EQ(seen["mixed"], 0);
}

// The add form's way, one contact after the other: a failure keeps the
// earlier contacts whole and the indexes sound. (That the contact a failure
// hits is rolled back is the add path's own concern.)
TEST_F(ImportFaultTest, AFewContactsAddedOneByOneKeepTheLogSound) {
  auto seen = Faulted(300, 3);
  EXPECT_GT(seen["old"], 0);
}

}  // namespace
}  // namespace kesto::adif::testing
