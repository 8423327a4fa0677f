/*
 * Answers the options that programs share before a program reads its own arguments.
 * HandleStandardOptions goes through the arguments in order, and the first one that is answered or
 * refused decides the exit code. Nothing here ends the process, so the caller must act on the code
 * it gets.
 */
#include "platform/devices/program_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#ifndef KESTO_VERSION
#error "KESTO_VERSION comes from project() in the top CMakeLists.txt"
#endif

namespace kesto::platform {
namespace {

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int RefuseCommandLine(const ProgramUsage& program, std::string_view problem) {
  std::string line(program.name);
  line += ": ";
  line += problem;
  line += '\n';
  Write(stderr, line);
  Write(stderr, program.usage);
  return kExitBadCommandLine;
}

std::optional<int> HandleStandardOptions(int argc, const char* const* argv,
                                         const ProgramUsage& program) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    // An empty argument or a lone "-" is shorter than two characters; substr then gives what there
    // is, and it passes.
    if (arg.substr(0, 2) != "--") continue;
    if (arg == "--help") {
      Write(stdout, program.usage);
      return 0;
    }
    if (arg == "--version") {
      std::string line(program.name);
      line += " (KESTO) " KESTO_VERSION "\n";
      Write(stdout, line);
      return 0;
    }
    // The whole argument is compared: with "--out" listed, "--out=x" is still refused.
    if (std::find(program.long_options.begin(), program.long_options.end(), arg) ==
        program.long_options.end()) {
      return RefuseCommandLine(program, "unknown option " + std::string(arg));
    }
  }
  return std::nullopt;
}

}  // namespace kesto::platform
