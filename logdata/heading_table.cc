/*
 * Converts a row of the heading table between its fixed-width text and a HeadingLine. Encoding
 * appends the fields by width, while decoding cuts them at fixed offsets and gives nothing if a
 * number or the line end is malformed. Long texts are cut and numbers clamped on writing, so such
 * a row does not decode to the values it was given.
 */
#include "logdata/heading_table.h"

#include <algorithm>

#include "logdata/text_helpers.h"

namespace kesto::logdata {
namespace {

// The offsets must agree with the widths: prefix and location fill bytes 0-33, the bearings 34-39,
// the distances 40-49, and the line end starts at 50.
constexpr std::size_t kForwardOffset = 34;
constexpr std::size_t kReverseOffset = 37;
constexpr std::size_t kMilesOffset = 40;
constexpr std::size_t kKilometresOffset = 45;
constexpr std::size_t kBearingWidth = 3;
constexpr std::size_t kDistanceWidth = 5;

std::string Fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Clamping bounds the length: with a limit of 999, 1200 gives 999 and -5 gives 0. RightIn relies
// on it, since digits longer than the width would make its unsigned subtraction wrap.
std::string Digits(int value, int most) { return std::to_string(std::clamp(value, 0, most)); }

std::string LeftIn(int value, int most, std::size_t width) {
  return Fit(Digits(value, most), width);
}

std::string RightIn(int value, int most, std::size_t width) {
  const std::string digits = Digits(value, most);
  return std::string(width - digits.size(), ' ') + digits;
}

// A number field: digits with spaces on either side, at least one digit.
std::optional<int> NumberField(std::string_view field) {
  std::size_t begin = field.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  std::size_t end = field.find_last_not_of(' ') + 1;
  int value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    // A space between digits fails here, so "1 2" is no number.
    if (field[i] < '0' || field[i] > '9') return std::nullopt;
    value = value * 10 + (field[i] - '0');
  }
  return value;
}

}  // namespace

std::string EncodeHeadingLine(const HeadingLine& line) {
  std::string out = Fit(line.prefix, kHeadingPrefixWidth);
  out += Fit(line.location, kHeadingLocationWidth);
  out += LeftIn(line.forward, 999, kBearingWidth);
  out += LeftIn(line.reverse, 999, kBearingWidth);
  // Only the miles are right-aligned: 850 is written as two spaces and 850. NumberField reads
  // either alignment.
  out += RightIn(line.miles, 99999, kDistanceWidth);
  out += LeftIn(line.kilometres, 99999, kDistanceWidth);
  out += "\r\n";
  return out;
}

std::optional<HeadingLine> DecodeHeadingLine(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kHeadingLineLength) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(50) != "\r\n") return std::nullopt;
  const auto forward = NumberField(text.substr(kForwardOffset, kBearingWidth));
  const auto reverse = NumberField(text.substr(kReverseOffset, kBearingWidth));
  const auto miles = NumberField(text.substr(kMilesOffset, kDistanceWidth));
  const auto kilometres = NumberField(text.substr(kKilometresOffset, kDistanceWidth));
  if (!forward || !reverse || !miles || !kilometres) return std::nullopt;
  HeadingLine line;
  line.prefix = std::string(TrimRight(text.substr(0, kHeadingPrefixWidth)));
  line.location = std::string(TrimRight(text.substr(kHeadingPrefixWidth, kHeadingLocationWidth)));
  line.forward = *forward;
  line.reverse = *reverse;
  line.miles = *miles;
  line.kilometres = *kilometres;
  return line;
}

// A long prefix is cut to the field width; the added space makes the key one character longer than
// that field.
std::string HeadingKey(std::string_view prefix) { return Fit(prefix, kHeadingPrefixWidth) + " "; }

}  // namespace kesto::logdata
