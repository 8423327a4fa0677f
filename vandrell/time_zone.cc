#include "vandrell/time_zone.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kesto::vandrell {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The number at the start of the text, 0 when there is none (as a numeric
// read of a typed line gives).
double LeadingNumber(std::string_view text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc()) return 0;
  return value;
}

// The shortest text that reads back as `value`; zero is "0" whatever its sign.
std::string NumberText(double value) {
  if (value == 0) value = 0;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (result.ec != std::errc()) return {};
  return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<std::string> AcceptTimeZone(std::string_view answer) {
  const std::string_view text = TrimBlanks(answer);
  if (text.empty()) return std::nullopt;
  const double value = LeadingNumber(text);
  if (!std::isfinite(value) || NumberText(value) != text) return std::nullopt;
  const double hours = std::round(value);
  if (hours < -12 || hours > 12) return std::nullopt;
  return std::string(text);
}

std::string ProposedTimeZone(double hours_to_utc) {
  std::string text = NumberText(hours_to_utc);
  if (text.size() > kTimeZoneWidth) text = NumberText(std::round(hours_to_utc));
  return text;
}

std::string TimeZoneFieldText(std::string_view time_zone) {
  std::string field(time_zone.substr(0, kTimeZoneWidth));
  field.resize(kTimeZoneWidth, ' ');
  return field;
}

}  // namespace kesto::vandrell
