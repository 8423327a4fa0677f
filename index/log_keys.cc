#include "index/log_keys.h"

#include <string_view>

#include "logdata/text_helpers.h"

namespace kesto::index {
namespace {

namespace field = logdata::field;

// Keys are upper case, code page 437 letters too ("!MÜLLER").
std::string Upper(std::string_view text) { return logdata::UpperCase(text); }

std::string_view WithoutTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The add form's rule: the first 9 characters, without trailing spaces; none
// when the field begins with a space.
std::optional<std::string> MemoryKey(const logdata::LogRecord& r, logdata::TextField f,
                                     char mark) {
  std::string_view raw = logdata::RawText(r, f);
  if (raw.empty() || raw[0] == ' ') return std::nullopt;
  return mark + Upper(WithoutTrailingSpaces(raw.substr(0, 9)));
}

using logdata::StoredText;

// The maintenance rule: at most `limit` characters of the stored text; none
// unless the upper-cased first character is a letter.
std::optional<std::string> StoredKey(const logdata::LogRecord& r, logdata::TextField f, char mark,
                                     size_t limit) {
  std::string text = Upper(StoredText(r, f).substr(0, limit));
  if (text.empty() || text[0] < 'A' || text[0] > 'Z') return std::nullopt;
  return mark + text;
}

}  // namespace

LogKeys AddFormKeys(const logdata::LogRecord& current) {
  LogKeys keys;
  keys.call = std::string(WithoutTrailingSpaces(logdata::RawText(current, field::Call)));
  keys.name = MemoryKey(current, field::Name, '!');
  keys.qth = MemoryKey(current, field::Qth, '#');
  return keys;
}

LogKeys MaintenanceKeys(const logdata::LogRecord& stored) {
  LogKeys keys;
  std::string_view raw = logdata::RawText(stored, field::Call);
  size_t nul = raw.find('\0');
  keys.call = std::string(nul != std::string_view::npos && nul < 10 ? raw.substr(0, nul)
                                                                      : raw.substr(0, 9));
  keys.name = StoredKey(stored, field::Name, '!', 9);
  keys.qth = StoredKey(stored, field::Qth, '#', 12);
  return keys;
}

std::string MaintenanceCallKey(std::string_view call) {
  return std::string(call.size() >= 10 ? call.substr(0, 9) : call);
}

std::vector<std::string> CallLookupKeys(std::string_view call) {
  std::vector<std::string> keys{std::string(call)};
  std::string short_key = MaintenanceCallKey(call);
  if (short_key != keys.front()) keys.push_back(std::move(short_key));
  return keys;
}

int AddLogKeys(IndexBuffers& b, const LogKeys& keys, int32_t record) {
  int added = 0;
  b.record = record;
  for (const std::optional<std::string>& key :
       {std::optional<std::string>(keys.call), keys.name, keys.qth}) {
    // An empty call gives no key: the index holds keys of 1 byte or more.
    if (!key || key->empty()) continue;
    PutKey(b, *key);
    if (AddKey(b) == 1) ++added;
  }
  return added;
}

void AddEndMarkers(IndexBuffers& b) {
  b.record = kEndMarkerRecord;
  PutKey(b, kNameEndMarker);
  AddKey(b);
  PutKey(b, kQthEndMarker);
  AddKey(b);
}

}  // namespace kesto::index
