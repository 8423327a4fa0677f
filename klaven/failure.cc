/*
 * Ends the program on an error or a fatal signal without leaving work files behind. Callers
 * register each file in its slot and forget it once it is renamed into place; Fail and the signal
 * handler both go through the same table and unlink what is still marked as used. The table is
 * global and of fixed size because the handler may neither allocate nor lock.
 */
#include "klaven/failure.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kesto::klaven {
namespace {

constexpr int kSlots = static_cast<int>(WorkFile::kCount);
constexpr size_t kMaxPath = 4096;

// Fixed storage so the signal handler can read the names without allocating.
char work_paths[kSlots][kMaxPath + 1];
volatile sig_atomic_t work_used[kSlots];

void RemoveAllWorkFiles() {
  for (int i = 0; i < kSlots; ++i) {
    if (work_used[i]) {
      unlink(work_paths[i]);
      work_used[i] = 0;
    }
  }
}

void OnFatalSignal(int sig) {
  RemoveAllWorkFiles();
  // The default action is restored and the signal raised again, so the parent process sees a death
  // by that signal and not a normal exit.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

Failure SystemFailure(int code, std::string message) {
  // A zero errno would print as success, so EIO takes its place.
  int err = errno != 0 ? errno : EIO;
  return Failure{code, std::move(message), true, err};
}

std::string FailureText(const Failure& failure) {
  std::string text = failure.message;
  if (failure.with_error_text) {
    text += ": ";
    text += std::strerror(failure.error_number);
    text += "\n";
  }
  return text;
}

void Fail(const Failure& failure) {
  std::string text = FailureText(failure);
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  RemoveAllWorkFiles();
  std::exit(failure.code);
}

void Fail(int code, const std::string& message) { Fail(Failure{code, message}); }

void FailWithErrno(int code, const std::string& message) { Fail(SystemFailure(code, message)); }

void RegisterWorkFile(WorkFile slot, const std::string& path) {
  int i = static_cast<int>(slot);
  // The mark is cleared before the path is copied and set last, so a signal in between never
  // unlinks a half-written name.
  work_used[i] = 0;
  size_t n = path.size() < kMaxPath ? path.size() : kMaxPath;
  std::memcpy(work_paths[i], path.data(), n);
  work_paths[i][n] = '\0';
  work_used[i] = 1;
}

void ForgetWorkFile(WorkFile slot) { work_used[static_cast<int>(slot)] = 0; }

void RemoveWorkFile(WorkFile slot) {
  int i = static_cast<int>(slot);
  if (work_used[i]) {
    unlink(work_paths[i]);
    work_used[i] = 0;
  }
}

void InstallSignalCleanup() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
  // A file-size limit then shows as a write error with its own text.
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kesto::klaven
