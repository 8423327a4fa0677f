// Feeds arbitrary lines as the items of DXCC.DAT to the prefix reader, and
// each line as a call to the US/DX rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/maint/prefix_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::maint;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> items;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    items.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  const PrefixText prefixes = PrefixText::FromItems(items);
  if (prefixes.size() > items.size()) std::abort();
  for (const std::string& call : items) (void)prefixes.IsDx(call);
  return 0;
}
