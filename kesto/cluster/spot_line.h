#ifndef KESTO_KESTO_CLUSTER_SPOT_LINE_H_
#define KESTO_KESTO_CLUSTER_SPOT_LINE_H_

// The spot lines of the DX cluster programs (DX Spider, AR-Cluster, CC
// Cluster) and of the Reverse Beacon Network's telnet feed, which all keep
// one layout with some play in its columns:
//
//   DX de SPOTTER:   FREQ  DXCALL       comment                   HHMMZ [LOC]
//   DX de W3LPL:     14025.0  JA1ABC       CQ CQ                  1234Z FN20
//   DX de EA5WU-#:    7009.9  K1ABC        CW    24 dB  22 WPM  CQ 0817Z
//
// FREQ is in kHz with a fraction; the spotter's field may run into it
// ("DX de LONGCALL-2:14025.0"). Every other line of a cluster (talk,
// announcements "To ALL de", "WWV de", "WCY de", prompts) is no spot.

#include <optional>
#include <string>
#include <string_view>

namespace kesto::cluster {

// The longest line taken from a cluster; the rest of a longer one is dropped.
inline constexpr std::size_t kMaxLineBytes = 512;

struct Spot {
  std::string spotter;  // as given, "EA5WU-#"
  double khz = 0;
  std::string call;     // upper case, at most 13 characters
  std::string comment;  // code page 437, blanks collapsed at the ends
  std::string time;     // "HHMM" UTC
  std::string locator;  // "FN20" or "", when the line ends with one
};

// The spot of one line (code page 437, without its line end); nothing for
// any line that is not a well-formed spot.
std::optional<Spot> ParseSpotLine(std::string_view line);

// The bytes of a line as code page 437 text: valid UTF-8 is converted
// (characters the code page lacks become "?"), anything else is taken as code
// page 437 already; control characters become spaces.
std::string ClusterText(std::string_view bytes);

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_SPOT_LINE_H_
