// What the engine does when the file fails it from outside: another program
// cuts it shorter under the mapping, or the disk fills during an extension.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "index/index_format.h"
#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

class FileFailuresTest : public IndexTest {
 protected:
  static std::string Call(int i) { return "DL" + std::to_string(100000 + i) + "ABC"; }

  // An index of `n` calls, closed.
  static void MakeIndex(const char* name, int n) {
    ASSERT_EQ(IdxCreate(name, 1, 0), 1);
    for (int i = 0; i < n; ++i) ASSERT_EQ(IdxAdd(Call(i).c_str(), i + 2, 0), 1);
    ASSERT_EQ(IdxClose(0), 1);
  }

  static bool OnGrid(long size) {
    return size >= kHeaderSize && (size - kHeaderSize) % kNodeSize == 0;
  }
};

// `cp backup/KESTO.IDX .` while KESTO runs: the file under the open slot (and
// under its mapping) becomes shorter. Cut to a size inside a page and to one
// on a page boundary, so that both a page wholly past the end and the page
// holding the new end are met.
TEST_F(FileFailuresTest, AFileCutShorterUnderTheSlotIsTheReadErrorNotABusError) {
  for (long cut : {long{kHeaderSize} + 2 * kNodeSize, 8192L}) {
    SCOPED_TRACE(cut);
    MakeIndex("CUT.IDX", 3000);
    ASSERT_EQ(IdxOpen("CUT.IDX", 1, 0), 1);
    ASSERT_EQ(Walk(0).size(), 3000u);  // every node read once through the mapping
    ASSERT_EQ(truncate("CUT.IDX", cut), 0);
    // Finds read nodes in place in the mapping, walks copy them out of it.
    int refused = 0;
    for (int i = 0; i < 3000; i += 7) {
      try {
        IdxFind(Call(i).c_str(), 0);
      } catch (const FatalReport& report) {
        EXPECT_EQ(report.code, kReadError);
        ++refused;
      }
    }
    EXPECT_GT(refused, 0);
    try {
      Walk(0);
      WalkBackward(0);
      ADD_FAILURE() << "the missing nodes were read";
    } catch (const FatalReport& report) {
      EXPECT_EQ(report.code, kReadError);
    }
    IdxAbandonAll();
  }
}

TEST_F(FileFailuresTest, AFileCutShorterEndsTheProgramWithTheReadErrorMessage) {
  MakeIndex("CUT.IDX", 3000);
  EXPECT_EXIT(
      {
        SetIdxFatalHandler(nullptr);
        IdxOpen("CUT.IDX", 1, 0);
        Walk(0);
        if (truncate("CUT.IDX", 4096) != 0) _exit(3);  // on a page boundary
        Walk(0);
        _exit(0);
      },
      ::testing::ExitedWithCode(1), "ERROR WHILE READING FILE - Record Number [0-9]+");
}

// A full disk, made by a file size limit: the write of a new block stops
// part way through it. The file is cut back to its last whole block, so the
// tree that was on disk before the failed insertion is still a valid file.
TEST_F(FileFailuresTest, AFailedExtensionIsCutBackToTheLastWholeBlock) {
  ASSERT_EQ(IdxCreate("FULL.IDX", 1, 0), 1);
  int added = 0;
  for (; added < 600; ++added) ASSERT_EQ(IdxAdd(Call(added).c_str(), added + 2, 0), 1);
  const long size_before = FileSize("FULL.IDX");

  struct sigaction ignore {
  }, old_action{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit limit = old_limit;
  limit.rlim_cur = static_cast<rlim_t>(size_before + 2 * kNodeSize + 500);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  bool failed = false;
  try {
    for (; added < 5000; ++added) IdxAdd(Call(added).c_str(), added + 2, 0);
  } catch (const FatalReport& report) {
    failed = true;
    EXPECT_EQ(report.code, kWriteError);
  }
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);
  ASSERT_TRUE(failed) << "the disk never filled";
  IdxAbandonAll();

  const long size_after = FileSize("FULL.IDX");
  EXPECT_TRUE(OnGrid(size_after)) << size_after;
  EXPECT_EQ(size_after, size_before + 2 * kNodeSize);
  CheckResult check = Check("FULL.IDX");
  ASSERT_TRUE(check.ok) << check.fault;
  EXPECT_EQ(check.entries, added);  // the insertion that failed wrote nothing of its own

  // With room again the file takes new keys as before.
  ASSERT_EQ(IdxOpen("FULL.IDX", 1, 0), 1);
  for (int i = added; i < added + 300; ++i) ASSERT_EQ(IdxAdd(Call(i).c_str(), i + 2, 0), 1);
  EXPECT_EQ(IdxFind(Call(added + 299).c_str(), 0), added + 301);
  ASSERT_EQ(IdxClose(0), 1);
  EXPECT_TRUE(Check("FULL.IDX").ok);
}

}  // namespace
}  // namespace kesto::index::testing
