/*
 * Starts child processes, turns their wait status into one number, and finds executables by name.
 * SpawnProgram gathers signal settings and descriptor changes in a SpawnSetup, which posix_spawnp
 * applies in the child, so the parent's own signals and descriptors stay as they are. The caller
 * keeps the returned pid and passes it to WaitForChild once, which reaps the child.
 */
#include "platform/devices/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

extern char** environ;

namespace kesto::platform {
namespace {

// Owns the attribute and file-action objects of one spawn.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  // A copy would destroy the same attribute and action objects twice.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawnattr_t* attr() { return &attr_; }
  posix_spawn_file_actions_t* actions() { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

pid_t SpawnProgram(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (argv.empty() || argv[0].empty()) {
    errno = EINVAL;
    return -1;
  }
  // The pointers borrow the strings of argv, which must stay unchanged until the spawn call
  // returns. The extra place is for the null pointer that ends the list.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  SpawnSetup setup;
  // Ignored signals stay ignored across exec; the child must not inherit
  // the parent's SIGPIPE and Ctrl-C settings.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(setup.attr(), &defaults);
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigmask(setup.attr(), &empty);
  // Without these flags the two signal sets stored above would have no effect.
  posix_spawnattr_setflags(setup.attr(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  if (options.stdin_fd >= 0) {
    // Also when it already is descriptor 0: the dup2 then clears its
    // close-on-exec flag.
    posix_spawn_file_actions_adddup2(setup.actions(), options.stdin_fd, STDIN_FILENO);
  }
  // Actions run in the order they were added: standard input is taken before descriptors 1 and 2
  // are replaced, and standard error copies descriptor 1 once it is /dev/null.
  if (options.quiet_output) {
    posix_spawn_file_actions_addopen(setup.actions(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(setup.actions(), STDOUT_FILENO, STDERR_FILENO);
  }

  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], setup.actions(), setup.attr(), args.data(), environ);
  // posix_spawnp returns its error number, so it is put into errno for the caller.
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  return pid;
}

int WaitForChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::optional<std::string> FindOnPath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    if (IsExecutableFile(path)) return path;
    return std::nullopt;
  }
  const char* env = std::getenv("PATH");
  const std::string_view dirs = env != nullptr ? env : "/bin:/usr/bin";
  std::size_t start = 0;
  // The equality lets a trailing colon count as an entry: in "/bin:" the second round starts at 5,
  // the size, and finds an empty name; start then becomes 6 and the loop ends.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    std::string dir(dirs.substr(start, end - start));
    if (dir.empty()) dir = ".";  // an empty entry means the current directory
    std::string path = dir + "/" + std::string(name);
    if (IsExecutableFile(path)) return path;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace kesto::platform
