// The spot-line parser and the telnet line reader on arbitrary bytes: every
// line they hand on is at most kMaxLineBytes long and every spot holds what
// a spot may hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kesto/cluster/spot_line.h"
#include "kesto/cluster/telnet_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::cluster;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TelnetLines lines;
  std::string replies;
  lines.Feed(bytes, replies, [](std::string_view line) {
    if (line.size() > kMaxLineBytes) std::abort();
    auto spot = ParseSpotLine(ClusterText(line));
    if (spot && (spot->call.empty() || spot->call.size() > 13 || spot->time.size() != 4 ||
                 spot->khz <= 0)) {
      std::abort();
    }
  });
  if (replies.size() % 3 != 0) std::abort();
  (void)ParseSpotLine(bytes);
  (void)ClusterText(bytes);
  return 0;
}
