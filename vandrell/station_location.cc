/*
 * Checks the four typed location fields and turns them into a position in decimal degrees. Both
 * paths parse with WholeNumber and join degrees and minutes with Combined, so the range check sees
 * the same value that StationPosition later returns.
 */
#include "vandrell/station_location.h"

#include <cmath>

namespace kesto::vandrell {
namespace {

// The value of "-?[0-9]+", or nothing. Long runs of digits stay exact enough
// to be refused by the range checks.
std::optional<double> WholeNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

bool Negative(std::string_view degrees) { return !degrees.empty() && degrees.front() == '-'; }

// The sign is taken from the text because "-0" parses to a number equal to 0: "-0" and 30 give 0 -
// 30/60 = -0.5.
double Combined(std::string_view degrees, double whole_degrees, double minutes) {
  return whole_degrees + (Negative(degrees) ? -minutes : minutes) / 60;
}

}  // namespace

std::optional<int> FirstRefusedLocationField(const LocationTexts& texts) {
  constexpr double kLimits[2] = {90, 180};  // latitude, longitude
  for (int axis = 0; axis < 2; ++axis) {
    const int degrees_field = axis * 2, minutes_field = degrees_field + 1;
    const std::optional<double> degrees = WholeNumber(texts[degrees_field]);
    if (!degrees || std::abs(*degrees) > kLimits[axis]) return degrees_field;
    const std::optional<double> minutes = WholeNumber(texts[minutes_field]);
    if (!minutes || *minutes < 0 || *minutes > 59) return minutes_field;
    // Decides only at the limit itself: 90 and 0 passes, 90 and 1 gives about 90.017 and is
    // refused.
    if (std::abs(Combined(texts[degrees_field], *degrees, *minutes)) > kLimits[axis]) {
      return minutes_field;
    }
  }
  return std::nullopt;
}

GeoPosition StationPosition(const LocationTexts& texts) {
  const double values[4] = {WholeNumber(texts[0]).value_or(0), WholeNumber(texts[1]).value_or(0),
                            WholeNumber(texts[2]).value_or(0), WholeNumber(texts[3]).value_or(0)};
  return {Combined(texts[0], values[0], values[1]), Combined(texts[2], values[2], values[3])};
}

}  // namespace kesto::vandrell
