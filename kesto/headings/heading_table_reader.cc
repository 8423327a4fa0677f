/*
 * Turns a call into a line number of the heading table and reads lines by number. Prefixes are
 * sought in the index, and a hit counts as a match only once the table line itself carries that
 * prefix. The index buffers are shared with the session, so the slot is selected before each seek
 * and before closing.
 */
#include "kesto/headings/heading_table_reader.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kesto::headings {

HeadingTableReader::HeadingTableReader(index::IndexBuffers& buffers)
    : buffers_(buffers), table_(logdata::kHeadingTableFile, logdata::kHeadingLineLength) {
  index::OpenBeamheadIdx(buffers_);
  // Whole lines only: the division drops an incomplete last line.
  const std::int64_t lines =
      table_.LengthBytes() / static_cast<std::int64_t>(logdata::kHeadingLineLength);
  line_count_ = static_cast<std::int32_t>(std::min<std::int64_t>(lines, INT32_MAX));
}

HeadingTableReader::~HeadingTableReader() {
  buffers_.slot = index::kBeamheadIdxSlot;
  index::CloseIndex(buffers_);
  table_.Close();
}

std::int32_t HeadingTableReader::last_top() const {
  // A table of 35 lines gives 15; one of 10 lines would give -10 and is raised to 1.
  return std::max<std::int32_t>(1, line_count_ - (kWindowLines - 1));
}

std::optional<logdata::HeadingLine> HeadingTableReader::Line(std::int32_t n) const {
  if (n < 1 || n > line_count_) return std::nullopt;
  std::array<std::uint8_t, logdata::kHeadingLineLength> bytes{};
  table_.Read(n, bytes);
  return logdata::DecodeHeadingLine(bytes);
}

std::int32_t HeadingTableReader::Seek(std::string_view key) {
  buffers_.slot = index::kBeamheadIdxSlot;
  buffers_.record = 0;
  index::PutKey(buffers_, key);
  return index::SeekKey(buffers_);
}

std::optional<std::int32_t> HeadingTableReader::Probe(std::string_view candidate) {
  candidate = candidate.substr(0, logdata::kHeadingPrefixWidth);
  if (candidate.empty()) return std::nullopt;
  const std::string key = logdata::HeadingKey(candidate);
  const std::int32_t n = Seek(key);
  if (n < 1 || n > line_count_) return std::nullopt;
  std::array<std::uint8_t, logdata::kHeadingLineLength> bytes{};
  table_.Read(n, bytes);
  // The seek may land on a later key, so the stored prefix is compared in full width: a probe for
  // DL1 does not accept the line of DL.
  if (!std::equal(bytes.begin(), bytes.begin() + logdata::kHeadingPrefixWidth, key.begin())) {
    return std::nullopt;
  }
  return n;
}

std::int32_t HeadingTableReader::Lookup(std::string_view search) {
  if (auto n = Match(search)) return *n;
  const std::int32_t following = Seek(search.substr(0, logdata::kHeadingPrefixWidth));
  if (following < 1 || following > line_count_) return last_top();
  return following;
}

std::optional<std::int32_t> HeadingTableReader::Match(std::string_view search) {
  // Longest first, so KH6ABC finds KH6 before the US forms could turn it into W6.
  for (std::size_t length : {4, 3, 2}) {
    if (auto n = Probe(search.substr(0, length))) return *n;
  }
  if (!search.empty() && std::string_view("AKNW").find(search[0]) != std::string_view::npos) {
    // N7XYZ leaves 7XY, which is tried as W7XY and K7XY and then, by its first digit, as W7.
    const std::string rest(search.substr(1, 3));
    for (const std::string& candidate : {"W" + rest, "K" + rest}) {
      if (auto n = Probe(candidate)) return *n;
    }
    const auto digit = std::find_if(rest.begin(), rest.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    if (digit != rest.end()) {
      if (auto n = Probe(std::string("W") + *digit)) return *n;
    }
  }
  return std::nullopt;
}

std::int32_t HeadingTableReader::Scrolled(std::int32_t top, std::int32_t step) const {
  // Added in 64 bits so that a large step cannot overflow before it is limited.
  const std::int64_t moved = static_cast<std::int64_t>(top) + step;
  if (step > 0)
    return static_cast<std::int32_t>(std::min<std::int64_t>(moved, std::max(top, last_top())));
  return static_cast<std::int32_t>(std::max<std::int64_t>(moved, 1));
}

}  // namespace kesto::headings
