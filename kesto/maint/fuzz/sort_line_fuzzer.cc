// Feeds arbitrary bytes to the reader of SCRATCH's sort lines, and as a date
// and a time to the line writer, whose lines must always read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kesto/maint/sort_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::maint;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto number = SortLineRecord(text)) {
    if (*number < 0 || *number > 99999999) std::abort();
  }
  const std::string_view date = text.substr(0, size / 2);
  const std::string_view time = text.substr(size / 2);
  const std::int32_t record = static_cast<std::int32_t>(size * 7919 % 100000000);
  const std::string line = SortLine(date, time, record);
  if (line.size() != kSortLineLength || SortLineRecord(line) != record) std::abort();
  return 0;
}
