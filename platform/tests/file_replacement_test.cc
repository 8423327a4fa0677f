// The one way a file is replaced: whole beside it, synced, renamed over it;
// links kept; work files of a killed run told from those in use; every step's
// failure leaving the old file.
#include "platform/files/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/file_calls.h"
#include "platform/tests/temp_dir.h"

namespace kesto::platform::testing {
namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public TempDirTest {
 protected:
  void TearDown() override {
    ClearFileFault();
    TempDirTest::TearDown();
  }
  // The names in the current directory, sorted.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileReplacementTest, ReplacesWholeAndLeavesNoWorkFile) {
  WriteBytes("REPORT.PRT", "old");
  FileError error;
  ASSERT_TRUE(ReplaceFileWith("report.prt", "new bytes", &error)) << error.Message();
  EXPECT_EQ(ReadBytes("REPORT.PRT"), "new bytes");
  EXPECT_EQ(Names(), std::vector<std::string>{"REPORT.PRT"});
}

TEST_F(FileReplacementTest, AWorkFileDroppedUnfinishedIsRemoved) {
  WriteBytes("A.TXT", "old");
  {
    WorkFile work = WorkFile::Beside("A.TXT");
    work.Append("half");
    EXPECT_TRUE(fs::exists("A.TXT.$$$"));
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"A.TXT"});
  EXPECT_EQ(ReadBytes("A.TXT"), "old");
}

TEST_F(FileReplacementTest, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directory("real");
  WriteBytes("real/DATA.DAT", "old");
  fs::create_symlink("real/DATA.DAT", "DATA.DAT");
  EXPECT_EQ(ReplacementTarget("data.dat"), "real/DATA.DAT");
  FileError error;
  ASSERT_TRUE(ReplaceFileWith("DATA.DAT", "new", &error)) << error.Message();
  EXPECT_TRUE(fs::is_symlink("DATA.DAT"));
  EXPECT_EQ(ReadBytes("real/DATA.DAT"), "new");
  EXPECT_FALSE(fs::exists("real/DATA.DAT.$$$"));

  // A work file made elsewhere (the maintenance run's, in the log directory)
  // is moved over the link's target too.
  WriteBytes("DATA.DDD", "newer");
  ASSERT_TRUE(MoveOver("DATA.DDD", "DATA.DAT", &error)) << error.Message();
  EXPECT_TRUE(fs::is_symlink("DATA.DAT"));
  EXPECT_EQ(ReadBytes("real/DATA.DAT"), "newer");
  EXPECT_FALSE(fs::exists("DATA.DDD"));
}

TEST_F(FileReplacementTest, AChainOfRelativeLinksIsFollowed) {
  fs::create_directories("a/b");
  WriteBytes("a/b/F", "old");
  fs::create_symlink("b/F", "a/L1");
  fs::create_symlink("a/L1", "L2");
  EXPECT_EQ(ReplacementTarget("L2"), "a/b/F");
  FileError error;
  ASSERT_TRUE(ReplaceFileWith("L2", "new", &error));
  EXPECT_TRUE(fs::is_symlink("L2"));
  EXPECT_TRUE(fs::is_symlink("a/L1"));
  EXPECT_EQ(ReadBytes("a/b/F"), "new");
}

TEST_F(FileReplacementTest, ALinkIntoAnotherFileSystemIsReplacedThere) {
  // /dev/shm is a file system of its own on most machines.
  struct stat here, shm;
  if (stat(".", &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no second file system at hand";
  }
  const fs::path real = fs::path("/dev/shm") / ("kesto-test-" + std::to_string(getpid()));
  WriteBytes(real.string(), "old");
  fs::create_symlink(real, "FAR.DAT");
  WriteBytes("FAR.DDD", "new");
  FileError error;
  const bool moved = MoveOver("FAR.DDD", "FAR.DAT", &error);
  const std::string bytes = ReadBytes(real.string());
  const bool copy_left = fs::exists(real.string() + ".$$$");
  fs::remove(real);
  ASSERT_TRUE(moved) << error.Message();
  EXPECT_EQ(bytes, "new");
  EXPECT_FALSE(copy_left);
  EXPECT_TRUE(fs::is_symlink("FAR.DAT"));
  EXPECT_FALSE(fs::exists("FAR.DDD"));
}

TEST_F(FileReplacementTest, EveryFailingStepLeavesTheOldFile) {
  struct Case {
    unsigned call;
    int error;
    std::string step;
  };
  const Case cases[] = {
      {kFileWrite, ENOSPC, "write"},
      {kFileFsync, EIO, "write"},
      {kFileRename, EIO, "rename"},
  };
  for (const Case& c : cases) {
    WriteBytes("T.DAT", "old");
    SetFileFault({.calls = c.call, .fail_at = 1, .error = c.error});
    FileError error;
    EXPECT_FALSE(ReplaceFileWith("T.DAT", std::string(1000, 'x'), &error)) << c.step;
    ClearFileFault();
    EXPECT_EQ(error.step, c.step);
    EXPECT_EQ(error.error, c.error);
    EXPECT_EQ(error.Message(),
              "cannot " + c.step + " " + error.file + ": " + std::strerror(c.error));
    EXPECT_NE(error.file.find("T.DAT"), std::string::npos);
    EXPECT_EQ(ReadBytes("T.DAT"), "old") << c.step;
    EXPECT_EQ(Names(), std::vector<std::string>{"T.DAT"}) << c.step;
  }
}

TEST_F(FileReplacementTest, TheFaultSeamCountsAndFailsTheNthCall) {
  SetFileFault({.calls = kFileWrite, .fail_at = 0});
  FileError error;
  ASSERT_TRUE(ReplaceFileWith("C.DAT", "abc", &error));
  EXPECT_EQ(FileCallsCounted(), 1);
  SetFileFault({.calls = kAllFileCalls, .fail_at = 0});
  ASSERT_TRUE(ReplaceFileWith("C.DAT", "abc", &error));
  // One write, the file's fsync, the rename, the directory's fsync.
  EXPECT_EQ(FileCallsCounted(), 4);
  // A persistent fault fails every call from the N-th on.
  SetFileFault({.calls = kFileWrite, .fail_at = 2, .error = ENOSPC, .persistent = true});
  const int fd = ::open("D.DAT", O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  EXPECT_TRUE(WriteAll(fd, "a", 1));
  EXPECT_FALSE(WriteAll(fd, "b", 1));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(WriteAll(fd, "c", 1));
  ::close(fd);
  EXPECT_EQ(ReadBytes("D.DAT"), "a");
}

// A child that makes a work file and then waits (or is killed); the pipe
// says when the file is there.
pid_t ChildHoldingWorkFile(const std::string& name) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    WorkFile work(name);
    work.Append("busy");
    work.Finish(false);
    (void)!write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char c;
  (void)!read(ready[0], &c, 1);
  close(ready[0]);
  return pid;
}

TEST_F(FileReplacementTest, AWorkFileOfAKilledRunGoesOneInUseStays) {
  const pid_t holder = ChildHoldingWorkFile("KESTO.DDD");
  ASSERT_GT(holder, 0);
  ASSERT_TRUE(fs::exists("KESTO.DDD"));
  // In use: neither removed nor taken over.
  EXPECT_FALSE(RemoveStaleWorkFile("KESTO.DDD"));
  {
    WorkFile second("KESTO.DDD");
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.error().error, EBUSY);
  }
  EXPECT_EQ(ReadBytes("KESTO.DDD"), "busy");

  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(RemoveStaleWorkFile("kesto.ddd"));
  EXPECT_FALSE(fs::exists("KESTO.DDD"));

  // A new work file of the same name takes the place of a killed one's.
  const pid_t again = ChildHoldingWorkFile("SCRATCH");
  kill(again, SIGKILL);
  waitpid(again, nullptr, 0);
  WorkFile fresh("SCRATCH");
  fresh.Append("mine");
  EXPECT_TRUE(fresh.Finish());
  EXPECT_EQ(ReadBytes("SCRATCH"), "mine");
}

TEST_F(FileReplacementTest, OnlyRegularFilesAreTakenForLeftovers) {
  fs::create_directory("DIR.DDD");
  fs::create_symlink("elsewhere", "LINK.DDD");
  EXPECT_FALSE(RemoveStaleWorkFile("DIR.DDD"));
  EXPECT_FALSE(RemoveStaleWorkFile("LINK.DDD"));
  EXPECT_TRUE(fs::exists("DIR.DDD"));
  EXPECT_TRUE(fs::is_symlink("LINK.DDD"));
  WorkFile over_link("LINK.DDD");
  EXPECT_FALSE(over_link.ok());
}

}  // namespace
}  // namespace kesto::platform::testing
