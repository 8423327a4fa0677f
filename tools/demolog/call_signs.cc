/*
 * Supplies the pool of calls the demo contacts draw on, filtered from a text file or taken from a
 * fixed table; an empty result from the file is the cue to use the table.
 */
#include "tools/demolog/call_signs.h"

#include <fstream>

#include "logdata/text_helpers.h"

namespace kesto::demolog {
namespace {

bool Usable(std::string& call) {
  if (call.size() < 3 || call.size() > 12) return false;
  bool digit = false;
  // Upper case comes before the loop, which accepts only A to Z, and it changes the caller's
  // string, so the caller stores "w1aw" as "W1AW".
  call = logdata::UpperCase(call);
  for (char c : call) {
    if (c >= '0' && c <= '9') digit = true;
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) return false;
  }
  return digit;
}

}  // namespace

std::vector<std::string> ReadCallSigns(std::string_view path) {
  std::vector<std::string> calls;
  std::ifstream in{std::string(path)};
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the newline; a remaining carriage return would make Usable reject the
    // call.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (Usable(line)) calls.push_back(line);
  }
  return calls;
}

std::vector<std::string> BuiltInCallSigns() {
  return {"W1AW",   "K1JT",   "N2IC",   "W3LPL",  "K3LR",   "W4MYA",  "N4PN",   "K5ZD",
          "W6YX",   "N6TV",   "K7RL",   "W8JI",   "K9CT",   "W0AIH",  "VE3EJ",  "VE7CC",
          "VO1MP",  "G3SXW",  "G4BUO",  "M0DXR",  "GM3YTS", "DL1ABC", "DK9IP",  "DJ5MW",
          "F6BEE",  "F5VHY",  "I2UIY",  "IK4ZHH", "EA8AH",  "EA5FV",  "JA1BRK", "JH4RHF",
          "VK2IA",  "VK6LW",  "ZL1BQD", "ZL2IFB", "PY2YU",  "LU1FAM", "OH2BH",  "OH6LI",
          "SM5AQD", "LA8HGA", "OZ1AA",  "PA3EWP", "ON4UN",  "HB9CRV", "OE3DXA", "SP5ZCC",
          "OK1RF",  "UA3AB",  "ZS6EZ",  "4X4NJ",  "9A5W",   "S53R",   "YU1EW",  "LZ2HM"};
}

}  // namespace kesto::demolog
