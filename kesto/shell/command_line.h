#ifndef KESTO_KESTO_SHELL_COMMAND_LINE_H_
#define KESTO_KESTO_SHELL_COMMAND_LINE_H_

#include <string>
#include <string_view>

namespace kesto::shell {

// How KESTO runs, chosen by its one optional argument.
struct StartMode {
  enum class Kind {
    kMenu,    // normal use: the main menu
    kBriska,  // "+...": hand over to BRISKA and end
    kView,    // "-CALL": view that call's contacts and end
    kBrowse,  // "/CALL": browse by call from that call and end
  };
  Kind kind = Kind::kMenu;
  std::string argument;  // trimmed and upper-cased
  std::string call;      // the argument after its first character
};

// Trims and upper-cases the argument; only an argument longer than one
// character selects a mode by its first character.
StartMode ParseCommandLine(std::string_view argument);

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_COMMAND_LINE_H_
