#ifndef KESTO_PLATFORM_CHILD_PROGRAM_H_
#define KESTO_PLATFORM_CHILD_PROGRAM_H_

#include <optional>
#include <string>
#include <vector>

namespace kesto::platform {

// Runs a child program and waits for it. argv[0] is the program's path (or a
// name searched on PATH when it holds no "/"); the arguments are passed as
// they are, never through a shell. The terminal is suspended while the child
// runs and resumed (redrawn) afterwards. Returns the exit status (0-255), 128 +
// the signal number when it was killed, or -1 when it could not be started
// (errno set).
int RunChild(const std::vector<std::string>& argv);

// The sort utility: a `klaven` executable beside the running program, else one
// on PATH; nothing when there is none.
std::optional<std::string> FindKlaven();

// The outside program BRISKA: a file of the current directory named BRISKA.EXE
// or briska (any case) with its execute bit; nothing when there is none.
std::optional<std::string> FindBriska();

// The directory of the running executable (from /proc/self/exe).
std::string ExecutableDirectory();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CHILD_PROGRAM_H_
