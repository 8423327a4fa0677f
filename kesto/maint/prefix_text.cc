/*
 * Builds a set of space-padded four-character prefixes from country blocks and tests calls against
 * it. Load and FromItems differ only in where items come from: both feed ReadBlocks, which drops
 * the country names and passes the other items to AddItem. Has and IsDx only read the finished
 * set.
 */
#include "kesto/maint/prefix_text.h"

#include <functional>
#include <vector>

#include "platform/files/text_file.h"

namespace kesto::maint {
namespace {

constexpr std::string_view kEndOfBlock = "99";
constexpr std::string_view kEndOfList = "999";

std::string Padded(std::string_view prefix) {
  // Stored and looked-up prefixes both go through here, so "DL" and "DL  " give the same key;
  // anything past four characters is cut.
  std::string out(prefix.substr(0, 4));
  out.resize(4, ' ');
  return out;
}

// Reads country blocks from `next` until the end item or the end of input.
void ReadBlocks(const std::function<bool(std::string&)>& next,
                const std::function<void(std::string_view)>& add) {
  std::string item;
  while (next(item) && item != kEndOfList) {  // a country name
    while (next(item) && item != kEndOfBlock) {
      // The list's end item also ends an open block, so a missing "99" before it does no harm.
      if (item == kEndOfList) return;
      add(item);
    }
  }
}

}  // namespace

void PrefixText::AddItem(std::string_view item) {
  // "Y2>850101<901002" is cut to "Y2"; an item without qualifiers stays whole, since npos takes
  // everything.
  std::string_view prefix = item.substr(0, item.find_first_of("*<>"));
  if (prefix.empty()) return;
  prefixes_.insert(Padded(prefix));
}

PrefixText PrefixText::Load(std::string_view name) {
  PrefixText text;
  std::optional<platform::TextReader> reader = platform::TextReader::Open(name);
  if (!reader) return text;
  ReadBlocks([&](std::string& item) { return reader->ReadItem(item); },
             [&](std::string_view item) { text.AddItem(item); });
  return text;
}

PrefixText PrefixText::FromItems(const std::vector<std::string>& items) {
  PrefixText text;
  std::size_t i = 0;
  ReadBlocks(
      [&](std::string& item) {
        if (i == items.size()) return false;
        item = items[i++];
        return true;
      },
      [&](std::string_view item) { text.AddItem(item); });
  return text;
}

bool PrefixText::Has(std::string_view prefix) const {
  return prefixes_.count(Padded(prefix)) != 0;
}

bool PrefixText::IsDx(std::string_view call) const {
  std::size_t slash = call.find('/');
  if (slash != std::string_view::npos) {
    std::string_view before = call.substr(0, slash);
    std::string_view after = call.substr(slash + 1);
    // A one-character part (a portable or mobile mark) or an empty one is
    // never the prefix when the other part is longer.
    auto usable = [](std::string_view part, std::string_view other) {
      return part.size() > 1 || other.size() <= part.size();
    };
    if (before.size() == after.size()) {
      call = before;
    } else {
      std::string_view shorter = before.size() < after.size() ? before : after;
      std::string_view longer = before.size() < after.size() ? after : before;
      // "DL/W1AW" is judged by "DL", but "W1AW/P" by "W1AW", as "P" is a single character.
      call = usable(shorter, longer) ? shorter : longer;
    }
  }
  call = call.substr(0, 4);
  // An empty call skips the loop, so it is not DX.
  for (std::size_t n = call.size(); n >= 1; --n) {
    if (Has(call.substr(0, n))) return true;
  }
  return false;
}

}  // namespace kesto::maint
