// Every write, fsync, rename and ftruncate of VANDRELL's file-replacing work
// failing in turn: the heading table and its index stay a matching pair (or
// a table without an index, which the next run makes again), and a converted
// log is the old log or the new one, with an index that checks clean when
// there is one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "index/check.h"
#include "platform/child_program.h"
#include "tests/support/fault_runs.h"
#include "vandrell/heading_generation.h"
#include "vandrell/log_conversion.h"
#include "vandrell/tests/scripted_ui.h"
#include "vandrell/tests/setup_dir.h"

namespace kesto::vandrell {
namespace {

class FileFaultTest : public SetupDirTest {
 protected:
  static std::string Bytes(const char* name) {
    if (!Exists(name)) return "";
    const auto b = ReadBytes(name);
    return std::string(b.begin(), b.end());
  }
  static void Put(const char* name, const std::string& bytes) {
    if (bytes.empty()) {
      std::filesystem::remove(name);
    } else {
      WriteBytes(name, {bytes.begin(), bytes.end()});
    }
  }
};

TEST_F(FileFaultTest, HeadingGenerationLeavesAMatchingPairOrATableWithoutIndex) {
  // The first 60 entries of the delivered data keep the runs few.
  std::ifstream data(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT", std::ios::binary);
  std::string line, lines;
  for (int i = 0; i < 60 && std::getline(data, line); ++i) lines += line + "\n";
  WriteBytes("BEAMHEAD.DAT", {lines.begin(), lines.end()});
  auto generate = [](const char* latitude) {
    HeadingRun run{"W1AW",
                   {latitude, "0", "75", "0"},
                   ListingTarget::kNone,
                   platform::FindKlaven().value_or("klaven")};
    return GenerateHeadings(
        run, [](std::string_view) {}, platform::RunChild);
  };
  ASSERT_EQ(generate("10").outcome, HeadingOutcome::kBuilt);
  const std::string old_table = Bytes("BEAMHEAD"), old_index = Bytes("BEAMHEAD.IDX");
  auto run = [&] { return generate("40").outcome == HeadingOutcome::kBuilt ? 0 : 1; };
  ASSERT_EQ(test_support::RunWithFault(run, {}).exit_code, 0);
  const std::string new_table = Bytes("BEAMHEAD"), new_index = Bytes("BEAMHEAD.IDX");
  ASSERT_NE(new_table, old_table);

  auto restore = [&] {
    Put("BEAMHEAD", old_table);
    Put("BEAMHEAD.IDX", old_index);
  };
  std::map<std::string, int> seen;
  test_support::ForEveryFailingCall(
      run, restore, [&](const std::string& what, const test_support::FaultedRun& ended) {
        const std::string table = Bytes("BEAMHEAD"), index = Bytes("BEAMHEAD.IDX");
        std::string state = "damaged";
        if (table == old_table && (index.empty() || index == old_index)) state = "old";
        if (table == new_table && (index.empty() || index == new_index)) state = "new";
        EXPECT_NE(state, "damaged") << what;
        if (ended.exit_code == 0) {
          EXPECT_TRUE(table == new_table && index == new_index) << what;
        }
        if (!index.empty()) {
          EXPECT_TRUE(index::CheckIndexFile("BEAMHEAD.IDX").ok) << what;
        }
        ++seen[state];
      });
  EXPECT_GT(seen["old"], 0);
}

TEST_F(FileFaultTest, AConvertedLogIsTheOldOrTheNewOne) {
  std::string old_log;
  for (int i = 0; i < 40; ++i) {
    std::string r(200, static_cast<char>('a' + i % 26));
    const std::string call = "DL" + std::to_string(i) + "AB";
    for (std::size_t k = 0; k < 13; ++k) r[k] = k < call.size() ? call[k] : ' ';
    r[call.size()] = '\0';
    r.replace(186, 5, std::string("1234\0", 5));
    r.replace(191, 7, std::string("010295\0", 7));
    old_log += r;
  }
  auto restore = [&] {
    Put("KESTO.DAT", old_log);
    std::filesystem::remove("KESTO.IDX");
  };
  auto run = [] {
    ScriptedUi ui;
    ConvertOldLog(ui);
    return 0;
  };
  restore();
  ASSERT_EQ(test_support::RunWithFault(run, {}).exit_code, 0);
  const std::string new_log = Bytes("KESTO.DAT"), new_index = Bytes("KESTO.IDX");
  ASSERT_EQ(new_log.size(), old_log.size() + 200);
  std::map<std::string, int> seen;
  test_support::ForEveryFailingCall(
      run, restore, [&](const std::string& what, const test_support::FaultedRun& ended) {
        const std::string log = Bytes("KESTO.DAT"), index = Bytes("KESTO.IDX");
        const std::string state = log == old_log ? "old" : log == new_log ? "new" : "damaged";
        EXPECT_NE(state, "damaged") << what;
        // An index is there only for the new log, and then it is its own.
        if (!index.empty()) {
          EXPECT_EQ(state, "new") << what;
          EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok) << what;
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
