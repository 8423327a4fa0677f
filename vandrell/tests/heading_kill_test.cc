// A kill -9 at many moments of a heading generation (KLAVEN included, the
// whole process group killed): afterwards BEAMHEAD is always there, old or
// new, and BEAMHEAD.IDX is missing or the index of that very table; never a
// new table with the old index or the other way round. The same when a write,
// fsync, rename or ftruncate fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "index/check.h"
#include "platform/devices/child_program.h"
#include "tests/support/fault_runs.h"
#include "vandrell/heading_generation.h"
#include "vandrell/tests/setup_dir.h"

namespace kesto::vandrell {
namespace {

class HeadingKillTest : public SetupDirTest {
 protected:
  static HeadingResult Generate(const char* latitude) {
    HeadingRun run{"W1AW",
                   {latitude, "0", "75", "0"},
                   ListingTarget::kNone,
                   platform::FindKlaven().value_or("klaven")};
    return GenerateHeadings(
        run, [](std::string_view) {}, platform::RunChild);
  }
  // The table and index now, as bytes ("" for a missing file).
  std::pair<std::string, std::string> Pair() const {
    auto bytes = [](const char* name) {
      if (!Exists(name)) return std::string();
      const auto b = ReadBytes(name);
      return std::string(b.begin(), b.end());
    };
    return {bytes("BEAMHEAD"), bytes("BEAMHEAD.IDX")};
  }
  void Put(const std::pair<std::string, std::string>& pair) {
    WriteBytes("BEAMHEAD", {pair.first.begin(), pair.first.end()});
    WriteBytes("BEAMHEAD.IDX", {pair.second.begin(), pair.second.end()});
  }
  // Runs a generation for 40 N in a child process group and kills the group
  // after `us` microseconds; a negative `us` lets it run to its end.
  static void RunAndKill(long us) {
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      _exit(Generate("40").outcome == HeadingOutcome::kBuilt ? 0 : 1);
    }
    setpgid(pid, pid);
    if (us >= 0) {
      struct timespec ts = {us / 1000000, (us % 1000000) * 1000};
      nanosleep(&ts, nullptr);
      kill(-pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A KLAVEN of the killed group may still be on its way out.
    while (waitpid(-pid, &status, 0) > 0) {
    }
  }
};

TEST_F(HeadingKillTest, AKillAtAnyMomentLeavesAMatchingPairOrATableWithoutIndex) {
  std::filesystem::copy_file(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT", "BEAMHEAD.DAT");
  ASSERT_EQ(Generate("10").outcome, HeadingOutcome::kBuilt);
  const auto old_pair = Pair();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Generate("40").outcome, HeadingOutcome::kBuilt);
  const long run_us = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - started)
                                            .count());
  const auto new_pair = Pair();
  ASSERT_NE(old_pair.first, new_pair.first);

  std::map<std::string, int> seen;
  constexpr int kMoments = 40;
  for (int i = 0; i <= kMoments; ++i) {
    Put(old_pair);
    // The last run is not killed, so the new pair is reached however slow
    // the machine is today.
    RunAndKill(i == kMoments ? -1 : run_us * i / kMoments * 12 / 10);
    const auto [table, index] = Pair();
    std::string state;
    if (table == old_pair.first) state = index.empty() ? "old table" : "old pair";
    if (table == new_pair.first) state = index.empty() ? "new table" : "new pair";
    if (state == "old pair") {
      EXPECT_EQ(index, old_pair.second) << "kill " << i;
    }
    if (state == "new pair") {
      EXPECT_EQ(index, new_pair.second) << "kill " << i;
    }
    ASSERT_FALSE(state.empty()) << "kill " << i << ": BEAMHEAD is neither table";
    ++seen[state];
  }
  // The moments reach both ends of the run.
  EXPECT_GT(seen["old pair"], 0);
  EXPECT_GT(seen["new pair"], 0);
  for (const auto& [state, count] : seen) std::printf("%s: %d\n", state.c_str(), count);
}

// Each write, fsync, rename and ftruncate failing in turn: the same pairs.
TEST_F(HeadingKillTest, AFailingFileCallLeavesAMatchingPairOrATableWithoutIndex) {
  // The first 60 entries of the delivered data keep the runs few.
  std::ifstream data(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT", std::ios::binary);
  std::string line, lines;
  for (int i = 0; i < 60 && std::getline(data, line); ++i) lines += line + "\n";
  WriteBytes("BEAMHEAD.DAT", {lines.begin(), lines.end()});
  ASSERT_EQ(Generate("10").outcome, HeadingOutcome::kBuilt);
  const auto [old_table, old_index] = Pair();
  auto run = [] { return Generate("40").outcome == HeadingOutcome::kBuilt ? 0 : 1; };
  ASSERT_EQ(test_support::RunWithFault(run, {}).exit_code, 0);
  const auto [new_table, new_index] = Pair();
  ASSERT_NE(new_table, old_table);

  auto restore = [&] {
    std::filesystem::remove("BEAMHEAD.IDX");
    Put({old_table, old_index});
  };
  std::map<std::string, int> seen;
  test_support::ForEveryFailingCall(
      run, restore, [&](const std::string& what, const test_support::FaultedRun& ended) {
        const auto [table, index] = Pair();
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

}  // namespace
}  // namespace kesto::vandrell
