// The log lock: one holder at a time, found without regard to case, gone
// with its process, kept across the replacement of the log.
#include "platform/files/log_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/files/file_calls.h"
#include "platform/files/file_names.h"
#include "platform/tests/temp_dir.h"

// POSIX leaves the declaration of this variable to the program; posix_spawnp below needs it to
// hand the environment on.
extern char** environ;

namespace kesto::platform::testing {
namespace {

using Status = LogLock::Status;

std::string OwnProgram() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  for (char& c : name) c = FileNameUpper(c);
  return name;
}

// A child process that takes the lock and then waits to be killed.
class LockingChild {
 public:
  // Returns only after the child has tried the lock and sent its answer through the pipe, so a
  // test needs no sleep before it looks at the lock.
  LockingChild() {
    int ready[2];
    // Without a pipe nothing is forked: pid_ stays -1, took() is false and Kill does nothing.
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      LogLock lock;
      const char answer = lock.Take() == Status::kHeld ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      // The child must not leave this constructor, or it would run the rest of the test a second
      // time. Its LogLock stays alive in this frame until the kill.
      for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies before answering makes the
    // read return 0 instead of blocking for good.
    close(ready[1]);
    char answer = 0;
    took_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~LockingChild() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Waiting makes sure that the process is really gone before the caller tries the lock again.
    // Setting pid_ to -1 then makes the destructor's Kill harmless.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }
  bool took() const { return took_; }

 private:
  pid_t pid_ = -1;
  bool took_ = false;
};

class LogLockTest : public TempDirTest {};

TEST_F(LogLockTest, NoLogNothingToLock) {
  LogLock lock;
  EXPECT_EQ(lock.Take(), Status::kNoLog);
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(std::filesystem::is_empty(dir()));
}

TEST_F(LogLockTest, SecondHolderIsRefusedAndNamedUntilTheFirstLetsGo) {
  const std::string bytes(450, '\x7f');
  WriteBytes("kesto.dat", bytes);  // found in any case
  LogLock first;
  ASSERT_EQ(first.Take(), Status::kHeld);
  EXPECT_TRUE(first.Locks("KESTO.DAT"));
  EXPECT_EQ(first.Take(), Status::kHeld);  // already held: no-op

  LogLock second;
  // Both objects live in one process, so the hold belongs to the LogLock and not to the process;
  // the holder named is therefore this test itself.
  EXPECT_EQ(second.Take(), Status::kInUse);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.holder().pid, getpid());
  EXPECT_EQ(second.holder().program, OwnProgram());
  EXPECT_EQ(second.InUseMessage(), "This log is in use by another program (" + OwnProgram() +
                                       ", process " + std::to_string(getpid()) + ").");

  first.Release();
  EXPECT_EQ(second.Take(), Status::kHeld);
  second.Release();
  // Locking wrote nothing into the log and nothing beside it.
  EXPECT_EQ(ReadBytes("kesto.dat"), bytes);
  // The one entry is the log, so no separate lock file was left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
}

TEST_F(LogLockTest, ALockDiesWithItsProcess) {
  WriteBytes("KESTO.DAT", std::string(200, ' '));
  LockingChild child;
  ASSERT_TRUE(child.took());
  LogLock lock;
  ASSERT_EQ(lock.Take(), Status::kInUse);
  EXPECT_EQ(lock.holder().pid, child.pid());
  EXPECT_EQ(lock.InUseMessage(), "This log is in use by another program (" + OwnProgram() +
                                     ", process " + std::to_string(child.pid()) + ").");
  child.Kill();  // a crash: nothing is cleaned up by the holder
  EXPECT_EQ(lock.Take(), Status::kHeld);
}

TEST_F(LogLockTest, AChildProgramDoesNotInheritTheLock) {
  WriteBytes("KESTO.DAT", std::string(200, ' '));
  LogLock lock;
  ASSERT_EQ(lock.Take(), Status::kHeld);
  pid_t sleeper = 0;
  char sleep_name[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleep_name, seconds, nullptr};
  // The sleeper is started while the lock is held and is still running when it is released. Had it
  // inherited the lock, the second Take could be refused for as long as it sleeps.
  ASSERT_EQ(posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ), 0);
  lock.Release();
  LogLock again;
  EXPECT_EQ(again.Take(), Status::kHeld);
  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);
}

TEST_F(LogLockTest, ReplacingTheLogKeepsItLocked) {
  WriteBytes("KESTO.DAT", "old log");
  WriteBytes("KESTO.DDD", "new log");
  LogLock lock;
  ASSERT_EQ(lock.Take(), Status::kHeld);
  // The call is given no lock object, yet the hold must pass to the file that now bears the name
  // KESTO.DAT. A lock left on the old file alone would let `other` in.
  ASSERT_TRUE(ReplaceLogFile("kesto.ddd"));
  EXPECT_EQ(ReadBytes("KESTO.DAT"), "new log");
  EXPECT_FALSE(std::filesystem::exists("KESTO.DDD"));
  EXPECT_TRUE(lock.Locks("KESTO.DAT"));
  LogLock other;
  EXPECT_EQ(other.Take(), Status::kInUse);

  // A missing replacement fails and keeps the lock.
  errno = 0;
  EXPECT_FALSE(lock.ReplaceLog("KESTO.DDD"));
  // errno was cleared before the call, so ENOENT comes from this attempt.
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(other.Take(), Status::kInUse);

  // Without a lock the replacement is a plain rename.
  lock.Release();
  EXPECT_FALSE(lock.ReplaceLog("KESTO.DDD"));
  WriteBytes("KESTO.DDD", "third log");
  ASSERT_TRUE(ReplaceLogFile("KESTO.DDD"));
  EXPECT_EQ(ReadBytes("KESTO.DAT"), "third log");
  EXPECT_EQ(other.Take(), Status::kHeld);
}

// A failure after the rename (the directory's fsync) is reported, but the
// lock is on the file that is now the log; one before it keeps the old file
// locked and in place.
TEST_F(LogLockTest, AFailedReplacementNeverLeavesTheLogUnlocked) {
  WriteBytes("KESTO.DAT", "old log");
  LogLock lock;
  ASSERT_EQ(lock.Take(), Status::kHeld);
  struct Case {
    unsigned call;
    std::int64_t fail_at;
    const char* log_after;
  } cases[] = {
      {kFileFsync, 1, "old log"},  // the replacement's own fsync
      {kFileRename, 1, "old log"},
      {kFileFsync, 2, "new log"},  // the directory's, after the rename
  };
  for (const Case& c : cases) {
    WriteBytes("KESTO.DDD", "new log");
    SetFileFault({.calls = c.call, .fail_at = c.fail_at, .error = EIO});
    EXPECT_FALSE(lock.ReplaceLog("KESTO.DDD"));
    ClearFileFault();
    EXPECT_EQ(ReadBytes("KESTO.DAT"), c.log_after);
    EXPECT_TRUE(lock.Locks("KESTO.DAT")) << c.log_after;
    LogLock other;
    EXPECT_EQ(other.Take(), Status::kInUse);
    WriteBytes("KESTO.DAT", "old log");
    ASSERT_EQ(lock.Take(), Status::kHeld);
  }
}

TEST_F(LogLockTest, ALockMovedKeepsItsHold) {
  WriteBytes("KESTO.DAT", "log");
  LogLock first;
  ASSERT_EQ(first.Take(), Status::kHeld);
  LogLock moved = std::move(first);
  // The moved-from object is looked at on purpose: it must have given up its hold, and Active()
  // must follow to the new address instead of pointing at `first`.
  EXPECT_FALSE(first.held());
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(LogLock::Active(), &moved);
  LogLock other;
  EXPECT_EQ(other.Take(), Status::kInUse);
}

}  // namespace
}  // namespace kesto::platform::testing
