#include "kesto/entry/rig_proposal.h"

#include <array>
#include <cstdio>
#include <utility>

#include "logdata/mode_codes.h"
#include "logdata/text_helpers.h"

namespace kesto::entry {
namespace {

// Hamlib's mode names and the log's codes for them. RTTY is Baudot.
constexpr std::array<std::pair<std::string_view, std::int16_t>, 17> kVoiceAndKeyedModes = {{
    {"USB", 31},
    {"ECSSUSB", 31},
    {"LSB", 30},
    {"ECSSLSB", 30},
    {"CW", 2},
    {"CWR", 2},
    {"AM", 35},
    {"AMS", 35},
    {"SAM", 35},
    {"SAL", 35},
    {"SAH", 35},
    {"DSB", 35},
    {"FM", 33},
    {"FMN", 33},
    {"WFM", 33},
    {"RTTY", 0},
    {"RTTYR", 0},
}};

// PKTUSB, PKTLSB, PKTFM, PKTAM, PKTFMN: the radio passes audio for a program
// on the computer, which decides the mode.
bool IsDataMode(std::string_view mode) { return mode.starts_with("PKT"); }

}  // namespace

std::string RigFrequencyText(std::int64_t hz) {
  std::int64_t tens = (hz + 5) / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(tens / 100),
                static_cast<long long>(tens % 100));
  return text;
}

std::optional<std::int16_t> RigModeCode(std::string_view rig_mode,
                                        std::optional<std::int16_t> last_digital) {
  for (const auto& [name, code] : kVoiceAndKeyedModes) {
    if (name == rig_mode) return code;
  }
  if (IsDataMode(rig_mode)) return last_digital;
  return std::nullopt;
}

std::string ModeBoxText(std::int16_t code) { return logdata::TrimBoth(logdata::ModeName(code)); }

}  // namespace kesto::entry
