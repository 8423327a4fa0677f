/*
 * FatalFileError only builds its text and hands it to FatalExit, the one place that ends the
 * process; the name it prefixes is held in a single static string.
 */
#include "platform/terminal/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal/terminal_hooks.h"

namespace kesto::platform {
namespace {

// Built on first use, so a failure before SetProgramName still has a name to print.
std::string& Name() {
  static std::string name = "kesto";
  return name;
}

}  // namespace

void SetProgramName(std::string_view name) { Name() = std::string(name); }

std::string_view ProgramName() { return Name(); }

void FatalExit(std::string_view message, int exit_code) {
  RestoreTerminalForExit();
  // Flushed before the message is written, so buffered normal output comes out ahead of it.
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::exit(exit_code);
}

void FatalFileError(std::string_view what, std::string_view name, int errno_value) {
  std::string text = Name() + ": cannot " + std::string(what) + " " + std::string(name) + ": " +
                     std::strerror(errno_value);
  FatalExit(text, 2);
}

}  // namespace kesto::platform
