// Feeds arbitrary bytes to the DXCC.DAT reader as the text of the file (items
// split at commas and line ends, double quotes around an item, as the text
// reader splits them), then uses whatever tables it accepts: the search for
// calls taken from the same bytes, the name look-up, the rows and the
// prefix message of every country.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_search.h"
#include "kesto/awards/dxcc_tally.h"

namespace {

using kesto::awards::DxccItem;

// The items of `text`, one at a time.
class Items {
 public:
  explicit Items(std::string_view text) : text_(text) {}
  bool Next(DxccItem& item) {
    item = DxccItem{};
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    if (at_ >= text_.size()) return false;
    item.line = line_;
    if (text_[at_] == '"') {
      ++at_;
      while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n')
        item.text += text_[at_++];
      item.unclosed_quote = at_ >= text_.size() || text_[at_] != '"';
    }
    while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n') item.text += text_[at_++];
    if (at_ < text_.size() && text_[at_++] == '\n') ++line_;
    while (!item.text.empty() && (item.text.back() == ' ' || item.text.back() == '\r'))
      item.text.pop_back();
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  long line_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::awards;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Items items(text);
  std::string error;
  const auto file = DxccFile::Parse([&](DxccItem& item) { return items.Next(item); }, &error);
  if (!file) return 0;
  const DxccSearch search(*file);
  // Calls and dates from the input itself: every 16-byte window.
  for (std::size_t at = 0; at + 1 < size && at < 4096; at += 16) {
    const std::string_view call = text.substr(at, 13);
    const DxccMatch match = search.Find(call, text.substr(at + 1, 6));
    if (match.country != 0) (void)search.SharedCountries(match.candidate);
    (void)file->CountryByName(text.substr(at, 41));
  }
  DxccTally tally(*file);
  (void)tally.Rows();
  for (int country = 1; country <= file->country_count(); ++country)
    (void)tally.PrefixLines(country);
  return 0;
}
