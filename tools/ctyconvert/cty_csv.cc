/*
 * Splits the text of the country file into entities in one pass. Each non-empty line is cut at its
 * first nine commas, and what remains is the blank-separated list of prefixes and exact calls. The
 * helpers remove overrides from a token and check what is left. The first malformed line ends the
 * parse with a message that carries its line number, and a text without entities is refused too.
 */
#include "tools/ctyconvert/cty_csv.h"

#include <algorithm>

namespace kesto::ctyconvert {
namespace {

// The prefix or call without the override marks that may follow it.
std::string StripOverrides(std::string_view token) {
  // Without a mark find_first_of gives npos, and substr then takes the whole token. "VE2(2)[4]" is
  // cut at the first mark and gives "VE2".
  const size_t end = token.find_first_of("([<{~");
  return std::string(token.substr(0, end));
}

bool ValidPrefix(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

}  // namespace

bool ParseCtyCsv(std::string_view text, std::vector<CtyEntity>& entities, std::string* error) {
  int line_number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Moves past the line before it is checked, so the early continue below cannot loop forever.
    // The view in `line` still points into the caller's buffer.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      if (error != nullptr) *error = "line " + std::to_string(line_number) + ": " + why;
      return false;
    };

    std::vector<std::string_view> fields;
    for (int i = 0; i < 9; ++i) {
      const size_t comma = line.find(',');
      if (comma == std::string_view::npos) return fail("fewer than ten fields");
      fields.push_back(line.substr(0, comma));
      line.remove_prefix(comma + 1);
    }
    // The ';' must be the very last character once a CR is gone; a blank after it is refused.
    if (line.empty() || line.back() != ';') return fail("prefix list without its closing ';'");
    line.remove_suffix(1);

    CtyEntity entity;
    entity.primary = std::string(fields[0]);
    if (!entity.primary.empty() && entity.primary[0] == '*') {
      entity.dxcc = false;
      entity.primary.erase(0, 1);
    }
    entity.name = std::string(fields[1]);
    entity.continent = std::string(fields[3]);
    entity.latitude = std::string(fields[6]);
    entity.longitude = std::string(fields[7]);
    // Tested after the "*" is removed, so a field holding just "*" counts as empty.
    if (entity.primary.empty() || entity.name.empty()) return fail("empty prefix or name");
    if (entity.name.find('"') != std::string::npos) return fail("name with a double quote");

    while (!line.empty()) {
      const size_t blank = line.find(' ');
      const std::string_view token = line.substr(0, blank);
      line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
      if (token.empty()) continue;
      // Exact calls skip ValidPrefix, which would refuse the slash in "=3Y/ZS6GCM".
      if (token[0] == '=') {
        entity.exact_calls.push_back(StripOverrides(token.substr(1)));
        continue;
      }
      std::string prefix = StripOverrides(token);
      // The check sees the stripped text, so "KH7{OC}" passes as KH7, while a token that is
      // nothing but an override leaves an empty prefix and fails.
      if (!ValidPrefix(prefix)) return fail("bad prefix \"" + std::string(token) + "\"");
      entity.prefixes.push_back(std::move(prefix));
    }
    entities.push_back(std::move(entity));
  }
  if (entities.empty() && error != nullptr) *error = "no entities";
  return !entities.empty();
}

}  // namespace kesto::ctyconvert
