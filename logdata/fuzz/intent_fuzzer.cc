// Feeds arbitrary bytes to the reader of the maintenance intent file. What it
// accepts must encode back to the same sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logdata/log_replacement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::logdata;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto sizes = DecodeIntent(text, &why);
  if (sizes) {
    const auto again = DecodeIntent(EncodeIntent(*sizes), &why);
    if (!again || *again != *sizes) std::abort();
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
