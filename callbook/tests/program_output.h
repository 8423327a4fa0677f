#ifndef KESTO_CALLBOOK_TESTS_PROGRAM_OUTPUT_H_
#define KESTO_CALLBOOK_TESTS_PROGRAM_OUTPUT_H_

// A program run to its end with its output caught, for the tests of what
// kesto-callbook prints.

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/devices/spawn.h"

extern char** environ;

namespace kesto::callbook::testing {

// Runs argv with `env` added; its standard output and error together.
inline std::string Capture(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, int* status) {
  int out[2];
  if (pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> all_env = env;
  for (char** e = environ; *e; ++e) all_env.emplace_back(*e);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : all_env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while (rc == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(out[0]);
  if (rc == 0) *status = platform::WaitForChild(pid);
  return text;
}

}  // namespace kesto::callbook::testing

#endif  // KESTO_CALLBOOK_TESTS_PROGRAM_OUTPUT_H_
