#ifndef KESTO_PLATFORM_FATAL_H_
#define KESTO_PLATFORM_FATAL_H_

#include <string_view>

namespace kesto::platform {

// Ends the program: restores the terminal first, then prints `message` and a
// newline on standard error so the operator can read it, then exits with
// `exit_code`. Used for index engine failures and platform errors (a file that
// cannot be opened or written), which no form handles.
[[noreturn]] void FatalExit(std::string_view message, int exit_code = 1);

// Fatal platform error about a file: "PROGRAM: cannot WHAT NAME: REASON", the
// reason being strerror(errno_value). Exit code 2.
[[noreturn]] void FatalFileError(std::string_view what, std::string_view name, int errno_value);

// The program name used in platform messages ("kesto", "vandrell"); set once
// by main().
void SetProgramName(std::string_view name);
std::string_view ProgramName();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FATAL_H_
