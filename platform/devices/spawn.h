#ifndef KESTO_PLATFORM_SPAWN_H_
#define KESTO_PLATFORM_SPAWN_H_

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::platform {

// Starting and reaping child processes, shared by RunChild and the printer.
// Children start with the default action for every signal the programs
// ignore (SIGPIPE, SIGINT, SIGQUIT) and an empty signal mask.

struct SpawnOptions {
  int stdin_fd = -1;          // becomes the child's standard input when >= 0
  bool quiet_output = false;  // standard output and error to /dev/null
};

// Starts argv (argv[0] searched on PATH when it holds no "/"), never through
// a shell. The child's pid, or -1 with errno set.
pid_t SpawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// Waits for `pid`, retrying when a signal interrupts: the exit status
// (0-255), 128 + the signal number when it was killed, or -1 (errno set).
int WaitForChild(pid_t pid);

// The path of an executable regular file `name` in a directory of PATH
// (the system's default path when PATH is unset), or nothing.
std::optional<std::string> FindOnPath(std::string_view name);

// True for a regular file (symbolic links followed) with an execute bit set.
bool IsExecutableFile(const std::string& path);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_SPAWN_H_
