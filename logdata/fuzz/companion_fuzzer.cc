// Feeds arbitrary bytes to the companion file's reader. Every entry it
// accepts must encode back to its own bytes, and the check must agree with
// the scan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logdata/companion_check.h"
#include "logdata/log_companion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::logdata;
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  CompanionScanner scanner(image);
  CompanionScanner::Entry e;
  long entries = 0;
  while (scanner.Next(e)) {
    ++entries;
    const CompanionFields fields = FieldsOf(e);
    if (fields.size() != e.count) std::abort();
    std::string again;
    AppendCompanionEntry(again, e.record, e.stamp, fields);
    if (again != image.substr(e.offset, again.size())) std::abort();
  }
  if (scanner.valid_end() > size) std::abort();
  const CompanionCheck check = CheckCompanionImage(image);
  if (check.entries != entries || check.ok == scanner.damaged()) std::abort();
  return 0;
}
