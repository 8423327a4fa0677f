/*
 * Runs outside programs on the same terminal and finds their executables. RunChild hands the
 * terminal over, ignores the keyboard signals, starts the child, waits for it and then takes the
 * terminal back. The Find functions return a path that can serve as argv[0], or nothing.
 */
#include "platform/devices/child_program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/files/file_names.h"
#include "platform/devices/spawn.h"
#include "platform/terminal/terminal_hooks.h"

namespace kesto::platform {
namespace {

// While a child owns the terminal, Ctrl-C and Ctrl-\ are meant for it; the
// waiting program ignores them, as the system's command runner does.
class IgnoreKeyboardSignals {
 public:
  IgnoreKeyboardSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The previous handlers are kept so that the destructor can put back exactly what was
    // installed before.
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~IgnoreKeyboardSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreKeyboardSignals(const IgnoreKeyboardSignals&) = delete;
  IgnoreKeyboardSignals& operator=(const IgnoreKeyboardSignals&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

}  // namespace

int RunChild(const std::vector<std::string>& argv) {
  SuspendTerminal();
  int status;
  int saved_errno;
  {
    // In force before the child starts and until it has been waited for, so no keypress in between
    // can end this program.
    IgnoreKeyboardSignals ignore;
    const pid_t pid = SpawnProgram(argv);
    status = pid < 0 ? -1 : WaitForChild(pid);
    // Read before the signal handlers and the terminal are restored, since those calls may change
    // errno.
    saved_errno = errno;
  }
  ResumeTerminal();
  errno = saved_errno;
  return status;
}

std::string ExecutableDirectory() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a completely filled buffer counts as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return "";
  path.resize(static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> FindKlaven() {
  const std::string dir = ExecutableDirectory();
  if (!dir.empty()) {
    // For the root directory no second slash is added, giving "/klaven".
    std::string beside = dir + (dir == "/" ? "" : "/") + "klaven";
    if (IsExecutableFile(beside)) return beside;
  }
  return FindOnPath("klaven");
}

std::optional<std::string> FindBriska() {
  // BRISKA.EXE is preferred; if it is found without its execute bit, the search goes on to the
  // second name.
  for (const char* name : {"BRISKA.EXE", "briska"}) {
    const auto found = FindFile(name);
    // "./" keeps the spawn from searching PATH for the bare name.
    if (found && IsExecutableFile(*found)) return "./" + *found;
  }
  return std::nullopt;
}

}  // namespace kesto::platform
