#ifndef KESTO_PLATFORM_TESTS_UNPRIVILEGED_H_
#define KESTO_PLATFORM_TESTS_UNPRIVILEGED_H_

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace kesto::platform::testing {

// What a child process printed and how it ended.
struct ChildRun {
  int exit_code = -1;  // -1: ended by a signal
  std::string output;  // standard output and standard error together
};

// The user id the tests drop to when they run as root: file modes do not
// hold for root, and the refusals of a write-protected log are the point.
inline constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as an ordinary user (nobody when the tests
// run as root) and returns its exit code (body's result) and output. The
// directories it works in must be open to that user.
inline ChildRun RunUnprivileged(const std::function<int()>& body) {
  int out[2];
  if (pipe(out) != 0) return {};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    const int code = body();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
  }
  close(out[1]);
  ChildRun run;
  char buffer[512];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, got);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace kesto::platform::testing

#endif  // KESTO_PLATFORM_TESTS_UNPRIVILEGED_H_
