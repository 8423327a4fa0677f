#ifndef KESTO_PLATFORM_PROGRAM_OPTIONS_H_
#define KESTO_PLATFORM_PROGRAM_OPTIONS_H_

#include <initializer_list>
#include <optional>
#include <string_view>

namespace kesto::platform {

// What a program tells about itself on its command line.
struct ProgramUsage {
  std::string_view name;   // as typed: "kesto-adif"
  std::string_view usage;  // the whole help text, beginning "usage: NAME ..."
  // The program's own options that begin with "--" ("--dry-run"); any other
  // such argument is refused.
  std::initializer_list<std::string_view> long_options = {};
};

// The options every program answers the same way, looked for in every
// argument up to a lone "--": "--help" prints the usage on standard output
// (exit 0), "--version" prints "NAME (KESTO) VERSION" (exit 0), and any other
// argument beginning with "--" that is not one of the program's own says so
// on standard error with the usage (exit 2). Returns the exit code when the
// program is to end, nothing when it goes on with its own arguments. A
// single "-" or an argument with one leading "-" is left to the program.
std::optional<int> HandleStandardOptions(int argc, const char* const* argv,
                                         const ProgramUsage& program);

// The exit code of a bad command line.
inline constexpr int kExitBadCommandLine = 2;

// "NAME: PROBLEM" and the usage on standard error; returns kExitBadCommandLine.
int RefuseCommandLine(const ProgramUsage& program, std::string_view problem);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_PROGRAM_OPTIONS_H_
