#ifndef KESTO_VANDRELL_STATION_LOCATION_H_
#define KESTO_VANDRELL_STATION_LOCATION_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "vandrell/great_circle.h"

namespace kesto::vandrell {

// The station's location as typed into Headcalc, in the order the fields are
// checked: latitude degrees, latitude minutes, longitude degrees, longitude
// minutes.
using LocationTexts = std::array<std::string, 4>;

// The titles of the four fields' error messages, in the same order.
inline constexpr std::array<std::string_view, 4> kLocationFieldTitles = {
    "Latitude Degrees", "Latitude Minutes", "Longitude Degrees", "Longitude Minutes"};

// The first field (0-3) that is refused, or nothing when all pass. A field is
// an optional leading "-" and at least one digit, nothing else; latitudes lie
// within -90 to 90 degrees, longitudes within -180 to 180, minutes 0 to 59
// (degrees and minutes together within the range too: 90 and 30 is refused at
// the minutes).
std::optional<int> FirstRefusedLocationField(const LocationTexts& texts);

// The position of checked fields. The minutes take the sign of the degrees:
// -33 and 30 is -33.5, and so is "-0" and 30 -0.5.
// REQUIRES: FirstRefusedLocationField(texts) is nothing.
GeoPosition StationPosition(const LocationTexts& texts);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_STATION_LOCATION_H_
