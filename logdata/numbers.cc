#include "logdata/numbers.h"

#include <charconv>
#include <cmath>

namespace kesto::logdata {

// Both directions go through <charconv>, which ignores the locale: the
// decimal point is "." whatever the operator's environment says.

std::string NumberToPlainText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  char buffer[40];
  // Whole numbers (record numbers, counts) keep every digit.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    return error == std::errc{} ? std::string(buffer, end) : "0";
  }
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  if (error != std::errc{}) return "0";
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  // A fraction is shown without its leading 0: ".5", "-.25".
  if (text.starts_with("0.")) text.erase(0, 1);
  if (text.starts_with("-0.")) text.erase(1, 1);
  return text;
}

std::string NumberToText(double value) {
  std::string text = NumberToPlainText(value);
  return text.front() == '-' ? text : " " + text;
}

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The number is rebuilt as plain digits with at most one point, which
  // from_chars reads exactly (it accepts no sign of "+" or a bare ".").
  std::string digits = "0";
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '.' && !point) {
      point = true;
      digits += c;
    } else {
      break;
    }
  }
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return negative ? -value : value;
}

}  // namespace kesto::logdata
