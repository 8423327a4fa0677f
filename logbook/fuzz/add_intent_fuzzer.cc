// KESTO.ADD's decoder on any bytes: a clear refusal or an intent that
// encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "logbook/add_intent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string why;
  const auto intent = kesto::logbook::DecodeAddIntent(bytes, &why);
  if (!intent) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (size == 0) return 0;
  const auto again = kesto::logbook::EncodeAddIntent(*intent);
  if (!std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
  return 0;
}
