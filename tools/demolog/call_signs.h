#ifndef KESTO_TOOLS_DEMOLOG_CALL_SIGNS_H_
#define KESTO_TOOLS_DEMOLOG_CALL_SIGNS_H_

#include <string>
#include <string_view>
#include <vector>

namespace kesto::demolog {

// The super-check-partial list of active call signs, when installed.
inline constexpr std::string_view kMasterScpPath = "/usr/share/hamradio-files/MASTER.SCP";

// Call signs read from a MASTER.SCP-style file: one call a line, "#" lines
// are comments. Only calls of 3 to 12 letters, digits and "/" are kept, in
// upper case. Empty when the file cannot be read.
std::vector<std::string> ReadCallSigns(std::string_view path);

// A few dozen real call signs from around the world, for machines without
// the list.
std::vector<std::string> BuiltInCallSigns();

}  // namespace kesto::demolog

#endif  // KESTO_TOOLS_DEMOLOG_CALL_SIGNS_H_
