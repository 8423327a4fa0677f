#ifndef KESTO_TESTS_SUPPORT_FAULT_RUNS_H_
#define KESTO_TESTS_SUPPORT_FAULT_RUNS_H_

// Fault injection: an operation that changes files is run again and again in
// a child process, each time with another of its file calls failing (the
// seam of platform/files/file_calls.h), and the files are checked after each run.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/file_calls.h"

namespace kesto::test_support {

struct FaultedRun {
  int exit_code = -1;       // the operation's result, or the code it ended with; -1: a signal
  std::int64_t calls = -1;  // the calls counted, when the operation returned
};

// Runs `operation` in a child process with `fault` set.
FaultedRun RunWithFault(const std::function<int()>& operation, const platform::FileFault& fault);

// For each kind of file call (write failing with ENOSPC from the N-th on, as
// a full disk does, and with EIO once; fsync, rename and ftruncate with EIO
// once; and a kill before the N-th call of any kind) and each N from 1 to the
// number of such calls an undisturbed run makes: restore(), run `operation`
// with the N-th call failing, then check(what failed, how the run ended).
// Returns the number of faulted runs.
int ForEveryFailingCall(const std::function<int()>& operation, const std::function<void()>& restore,
                        const std::function<void(const std::string&, const FaultedRun&)>& check);

// Runs `body` (true when it succeeded) in a child process, in `dir` when it
// is not empty, killed `kill_after_us` after it started (never when
// negative) or when the log replacement reaches step `stop_at_step`
// (logdata::SetReplacementStepHook; never when negative). True when the
// child ran to its end and `body` succeeded.
bool RunInKilledChild(const std::function<bool()>& body, long kill_after_us,
                      int stop_at_step = -1, const std::string& dir = "");

// ForEveryFailingCall for an operation that replaces the file `name` (in the
// current directory): before each run it holds some older bytes, and after
// it those or the undisturbed run's, never anything else; a run that
// reports success (exit code 0) left the new bytes.
void ExpectOldOrNewFile(const std::function<int()>& operation, const std::string& name);

}  // namespace kesto::test_support

#endif  // KESTO_TESTS_SUPPORT_FAULT_RUNS_H_
