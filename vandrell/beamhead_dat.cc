/*
 * Turns comma-separated text into heading entries plus a list of problems, and turns an entry's
 * prefix into the prefixes for the table. ReadBeamheadDat opens the file and hands it to
 * ParseBeamheadDat, which splits each line with LineItems and converts the coordinates with
 * DecimalValue. Parsing keeps a range as plain text; a malformed one comes to light only when a
 * caller passes the entry's prefix to TablePrefixes.
 */
#include "vandrell/beamhead_dat.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "logdata/heading_table.h"
#include "logdata/text_helpers.h"

namespace kesto::vandrell {
namespace {

// The value of a decimal text: optional sign, digits, at most one point, at
// least one digit, nothing after.
std::optional<double> DecimalValue(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // A scale of 0 means no point has been seen. In "12.5" the digits before the point build 12, the
  // point sets scale to 1, and the 5 adds 5 * 0.1. In "1.2.3" the second point finds scale at 0.1
  // and the text is rejected.
  double value = 0, scale = 0;
  int digits = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        scale /= 10;
        value += (c - '0') * scale;
      }
    } else {
      return std::nullopt;
    }
  }
  // Catches the empty text, a lone sign and a lone point, which all pass the loop.
  if (digits == 0) return std::nullopt;
  return negative ? -value : value;
}

std::vector<std::string> LineItems(std::string line) {
  // A reader over this one line keeps a short line from taking items from the next.
  platform::TextReader reader = platform::TextReader::OverText(std::move(line));
  std::vector<std::string> items;
  std::string item;
  while (reader.ReadItem(item)) items.push_back(item);
  return items;
}

bool AllBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The parameter is unsigned because std::isalnum is undefined for negative values other than EOF.
bool IsLetterOrDigit(unsigned char c) { return std::isalnum(c) != 0; }

std::string Cut(std::string_view prefix) {
  return std::string(prefix.substr(0, logdata::kHeadingPrefixWidth));
}

}  // namespace

BeamheadList ParseBeamheadDat(platform::TextReader& reader) {
  BeamheadList list;
  std::string line;
  // Blank lines are counted before they are skipped, so the number matches the file.
  for (int number = 1; reader.ReadLine(line); ++number) {
    if (AllBlank(line)) continue;
    const std::vector<std::string> items = LineItems(line);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (items.size() < 4) {
      list.problems.push_back(where + "fewer than four items");
      continue;
    }
    if (items[0].empty()) {
      list.problems.push_back(where + "no prefix");
      continue;
    }
    // A control character would go into the heading table and onto the
    // screen as it is.
    const auto has_control = [](std::string_view text) {
      // Without the cast, bytes from 128 up would be negative where char is signed, and count as
      // below 32.
      return std::any_of(text.begin(), text.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
    };
    if (has_control(items[0]) || has_control(items[1])) {
      list.problems.push_back(where + (has_control(items[0]) ? "the prefix" : "the location") +
                              " holds a control character");
      continue;
    }
    const std::optional<double> latitude = DecimalValue(items[2]);
    const std::optional<double> longitude = DecimalValue(items[3]);
    if (!latitude || std::abs(*latitude) > 90) {
      list.problems.push_back(where + "latitude \"" + items[2] + "\" is not a latitude");
      continue;
    }
    if (!longitude || std::abs(*longitude) > 180) {
      list.problems.push_back(where + "longitude \"" + items[3] + "\" is not a longitude");
      continue;
    }
    BeamheadEntry entry;
    entry.line = number;
    entry.prefix = items[0];
    entry.location = logdata::NAMECAS2(items[1]).substr(0, logdata::kHeadingLocationWidth);
    entry.position = {*latitude, *longitude};
    list.entries.push_back(std::move(entry));
  }
  return list;
}

std::optional<BeamheadList> ReadBeamheadDat(std::string_view name) {
  std::optional<platform::TextReader> reader = platform::TextReader::Open(name);
  if (!reader) return std::nullopt;
  return ParseBeamheadDat(*reader);
}

std::vector<std::string> TablePrefixes(std::string_view prefix, std::string* problem) {
  // Tested before the dash, so "*A-B" is not taken for a range.
  if (prefix.starts_with("*")) return {};
  const std::size_t dash = prefix.find('-');
  if (dash == std::string_view::npos) return {Cut(prefix)};

  const std::string first(prefix.substr(0, dash));
  const std::string last(prefix.substr(dash + 1));
  // The order is that of the bytes, not of numbers: K0-K10 is accepted and gives K0 and K1, as K2
  // already sorts after K10.
  if (first.empty() || last.empty() || last.find('-') != std::string::npos || last < first) {
    if (problem) *problem = "the range \"" + std::string(prefix) + "\" is malformed";
    return {};
  }
  std::vector<std::string> prefixes;
  // Steps the last character up to the last code there is: a range whose
  // last prefix cannot be reached that way ends there instead of wrapping.
  for (std::string candidate = first; candidate <= last;) {
    const unsigned char end = static_cast<unsigned char>(candidate.back());
    // K8-KB also steps through the punctuation between 9 and A; this leaves K8, K9, KA and KB.
    if (IsLetterOrDigit(end)) prefixes.push_back(Cut(candidate));
    // One more step would wrap to byte 0, which sorts below the end of the range again, and the
    // loop would never finish.
    if (end == 0xFF) break;
    candidate.back() = static_cast<char>(end + 1);
  }
  return prefixes;
}

}  // namespace kesto::vandrell
