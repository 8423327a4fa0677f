// Every write, fsync, rename and ftruncate of an import failing in turn, on
// both of its paths: afterwards (once the intent file is finished, as every
// program does at its start) the log is the old one or the new one and its
// indexes check clean.
#include <gtest/gtest.h>

#include <filesystem>

#include "index/check.h"
#include "kesto-adif/tests/adif_fixture.h"
#include "logbook/logbook.h"
#include "logdata/log_replacement.h"
#include "tests/support/fault_runs.h"

namespace kesto::adif::testing {
namespace {

class ImportFaultTest : public AdifTest {
 protected:
  // What the log holds: the log and statistics as bytes, the indexes as
  // their entries.
  std::map<std::string, std::string> LogState() const {
    std::map<std::string, std::string> state = LogFileBytes(log_);
    for (const auto& [name, duplicates] : {std::pair{"KESTO.IDX", true}, {"QSL.IDX", false}}) {
      std::string entries;
      for (const auto& [key, n] : IndexEntries(log_ / name, duplicates))
        entries += key + "=" + std::to_string(n) + "\n";
      state[name] = entries;
    }
    // The companion by what it says of each contact: an undone add leaves
    // entries that clear what it had written.
    state["KESTO.ADX"] = CompanionState(log_);
    return state;
  }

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
    const auto old_bytes = LogFileBytes(log_);
    const auto old_set = LogState();
    const std::string adi = NumberedAdi(count);
    auto run = [&] {
      if (::chdir(log_.c_str()) != 0) return 99;
      return ImportLog(adi, {.file_name = "in.adi"}).fault.empty() ? 0 : 1;
    };
    EXPECT_EQ(test_support::RunWithFault(run, {}).exit_code, 0);
    const auto new_set = LogState();
    EXPECT_NE(new_set.at("KESTO.DAT"), old_set.at("KESTO.DAT"));
    auto restore = [&] {
      RestoreLogFiles(log_, old_bytes);
      for (const auto& pair : logdata::kReplacementPairs) std::filesystem::remove(log_ / pair.work);
      std::filesystem::remove(log_ / logdata::kCompanionPair.work);
      std::filesystem::remove(log_ / logdata::kIntentFileName);
    };
    std::map<std::string, int> seen;
    test_support::ForEveryFailingCall(
        run, restore, [&](const std::string& what, const test_support::FaultedRun& ended) {
          In(log_, [&] {
            // The next open: it finishes a replacement or an add that was
            // interrupted.
            {
              logbook::Logbook book;
              const logbook::OpenResult opened = book.Open();
              EXPECT_TRUE(opened.ok()) << what << ": " << opened.message;
            }
            EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok) << what;
            EXPECT_TRUE(index::CheckIndexFile("QSL.IDX").ok) << what;
            return 0;
          });
          const auto now = LogState();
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

// The add form's way, through the logbook's adds: after the next open the
// old log or the new one (an undone add may leave the index's blocks laid
// out otherwise, so the indexes are compared by their entries).
TEST_F(ImportFaultTest, AFewContactsAddedThroughTheLogbookAreAllInOrNone) {
  auto seen = Faulted(300, 3);
  EXPECT_GT(seen["old"], 0);
  EXPECT_EQ(seen["mixed"], 0);
}

}  // namespace
}  // namespace kesto::adif::testing
