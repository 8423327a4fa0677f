/*
 * Runs a file operation again and again in forked children, each time with another file call
 * failing or the process killed before it. ForEveryFailingCall counts the calls in an undisturbed
 * run and then goes through their numbers; RunWithFault does each run and brings the count back
 * through a pipe. ExpectOldOrNewFile uses both to demand that a file is wholly old or wholly new.
 * Faults are set in the child only, so the test process keeps working normally. RunInKilledChild
 * stands apart and kills by time or at a replacement step.
 */
#include "tests/support/fault_runs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>

#include "logdata/log_replacement.h"
#include "tests/support/bytes.h"

namespace kesto::test_support {
namespace {

// A bound on the runs of one kind, so a fault in a long loop stays cheap.
constexpr std::int64_t kMostRunsPerKind = 400;

}  // namespace

FaultedRun RunWithFault(const std::function<int()>& operation, const platform::FileFault& fault) {
  int counted[2];
  if (pipe(counted) != 0) return {};
  // Text still buffered would be copied into the child and could come out twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(counted[0]);
    // What the failing run says (fatal messages) is not the test's output.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    platform::SetFileFault(fault);
    const int code = operation();
    // Sent only if the operation returns; a child that is killed or exits inside it leaves the
    // pipe empty.
    const std::int64_t calls = platform::FileCallsCounted();
    platform::ClearFileFault();
    (void)!write(counted[1], &calls, sizeof calls);
    _exit(code);
  }
  // With this end left open, the read below would wait forever for a child that died without
  // writing.
  close(counted[1]);
  FaultedRun run;
  std::int64_t calls = 0;
  if (read(counted[0], &calls, sizeof calls) == static_cast<ssize_t>(sizeof calls)) {
    run.calls = calls;
  }
  close(counted[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal leaves exit_code at its initial value.
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

int ForEveryFailingCall(const std::function<int()>& operation, const std::function<void()>& restore,
                        const std::function<void(const std::string&, const FaultedRun&)>& check) {
  struct Kind {
    unsigned calls;
    int error;
    bool persistent;
    bool kill;
    const char* name;
  };
  // A full disk stays full, so ENOSPC is persistent, while the EIO rows are single failures.
  const Kind kinds[] = {
      {platform::kFileWrite, ENOSPC, true, false, "write (disk full)"},
      {platform::kFileWrite, EIO, false, false, "write"},
      {platform::kFileFsync, EIO, false, false, "fsync"},
      {platform::kFileRename, EIO, false, false, "rename"},
      {platform::kFileFtruncate, EIO, false, false, "ftruncate"},
      {platform::kAllFileCalls, 0, false, true, "kill before call"},
  };
  int runs = 0;
  for (const Kind& kind : kinds) {
    restore();
    const FaultedRun clean = RunWithFault(operation, {.calls = kind.calls});
    EXPECT_GE(clean.calls, 0) << "an undisturbed run did not end: " << kind.name;
    // An operation with 1000 calls is tested at calls 1 to 400 only.
    const std::int64_t last = std::min(clean.calls, kMostRunsPerKind);
    for (std::int64_t n = 1; n <= last; ++n) {
      // The run before may have replaced or removed the file, and each run must start from the
      // same state.
      restore();
      const FaultedRun run = RunWithFault(operation, {.calls = kind.calls,
                                                      .fail_at = n,
                                                      .error = kind.error,
                                                      .persistent = kind.persistent,
                                                      .kill = kind.kill});
      check(std::string(kind.name) + " " + std::to_string(n) + " of " + std::to_string(clean.calls),
            run);
      ++runs;
    }
  }
  // The undisturbed counting runs are not included.
  return runs;
}

void ExpectOldOrNewFile(const std::function<int()>& operation, const std::string& name) {
  const std::string old = "an older file\r\n";
  auto restore = [&] { WriteBytes(name, old); };
  restore();
  // An undisturbed run supplies the new contents that later runs are compared with.
  ASSERT_EQ(RunWithFault(operation, {}).exit_code, 0);
  const std::string fresh = ReadBytes(name);
  ASSERT_NE(fresh, old);
  std::map<std::string, int> seen;
  const int runs = ForEveryFailingCall(
      operation, restore, [&](const std::string& what, const FaultedRun& ended) {
        const std::string now = ReadBytes(name);
        const std::string outcome = now == old ? "old" : now == fresh ? "new" : "damaged";
        EXPECT_NE(outcome, "damaged") << name << ": " << what;
        // A failure may come after the rename (the directory's fsync).
        if (ended.exit_code == 0) {
          EXPECT_EQ(outcome, "new") << name << ": " << what;
        }
        ++seen[outcome];
      });
  EXPECT_GT(runs, 2) << name;
  // At least one fault must have struck before the replacement; otherwise the test would prove
  // little.
  EXPECT_GT(seen["old"], 0) << name;
}

// A negative kill_after_us sets no timer and a negative stop_at_step no hook. The result is true
// only if the child ended by itself and body succeeded.
bool RunInKilledChild(const std::function<bool()>& body, long kill_after_us, int stop_at_step,
                      const std::string& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Static, so that the hook can use it without a capture.
    static int stop;
    stop = stop_at_step;
    if (stop >= 0) {
      logdata::SetReplacementStepHook([](int step) {
        if (step == stop) raise(SIGKILL);
      });
    }
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) _exit(2);
    _exit(body() ? 0 : 1);
  }
  if (kill_after_us >= 0) {
    // Splits microseconds into seconds and nanoseconds: 1500000 gives 1 and 500000000.
    struct timespec ts = {kill_after_us / 1000000, (kill_after_us % 1000000) * 1000};
    nanosleep(&ts, nullptr);
    // Harmless if the child has already ended, since its id stays taken until waitpid.
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kesto::test_support
