/*
 * Cleans the argument, then splits off its first character: " -w1aw " gives kView with the call
 * W1AW.
 */
#include "kesto/shell/command_line.h"

#include <cctype>

#include "logdata/text_helpers.h"

namespace kesto::shell {

StartMode ParseCommandLine(std::string_view argument) {
  StartMode mode;
  mode.argument = logdata::TrimBoth(argument);
  mode.argument = logdata::UpperCase(mode.argument);
  if (mode.argument.size() <= 1) return mode;
  mode.call = mode.argument.substr(1);
  switch (mode.argument[0]) {
    case '+': mode.kind = StartMode::Kind::kBriska; break;
    case '-': mode.kind = StartMode::Kind::kView; break;
    case '/': mode.kind = StartMode::Kind::kBrowse; break;
    // An unknown first character keeps kMenu, so the rest must not pass for a call.
    default: mode.call.clear(); break;
  }
  return mode;
}

}  // namespace kesto::shell
