// Feeds arbitrary bytes to the datagram decoder. A decoded message must say
// what it is; anything else must carry no message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "wsjtx/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::wsjtx;
  const Decoded d = DecodeDatagram(std::span<const std::uint8_t>(data, size));
  const bool has_message = !std::holds_alternative<std::monostate>(d.message);
  if ((d.outcome == Outcome::kMessage) != has_message) std::abort();
  if (d.outcome == Outcome::kMessage && (d.schema < 2 || d.schema > 3)) std::abort();
  return 0;
}
