#include "vandrell/great_circle.h"

#include <cmath>

namespace kesto::vandrell {
namespace {

// The constants of the heading figures, held in single precision as the
// table has always been computed with them.
constexpr double kPi = static_cast<double>(3.141593f);
constexpr double kRad = kPi / 180;
constexpr double kMilesPerHalfArcDegree = static_cast<double>(138.1f);
constexpr double kKilometresPerHalfArcDegree = static_cast<double>(222.24f);
// Nearer than this to the antipode (about 10 m) the bearing is taken as north.
constexpr double kAntipodeDegrees = 1e-4;

int RoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

int WholeBearing(double degrees) {
  const int whole = RoundHalfUp(degrees);
  return whole >= 360 ? whole - 360 : whole;
}

// Initial bearing in degrees 0 to < 360. The atan2 form holds on every
// latitude, on equal and opposite latitudes and across 180 degrees of
// longitude, where the older analogies divide by zero.
double InitialBearing(double phi1, double phi2, double delta_east, double& y, double& x) {
  y = std::sin(delta_east) * std::cos(phi2);
  x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(delta_east);
  double bearing = std::atan2(y, x) / kRad;
  if (bearing < 0) bearing += 360;
  if (bearing >= 360) bearing -= 360;
  return bearing;
}

}  // namespace

HeadingFigures HeadingTo(GeoPosition station, GeoPosition target) {
  HeadingFigures figures;
  const bool same_pole = std::abs(station.latitude) >= 90 && station.latitude == target.latitude;
  if (same_pole || (station.latitude == target.latitude && station.longitude == target.longitude)) {
    figures.reverse = 180;
    return figures;
  }
  const double phi1 = station.latitude * kRad;
  const double phi2 = target.latitude * kRad;
  // West-positive longitudes: the target lies east by station - target.
  const double delta_east = (station.longitude - target.longitude) * kRad;

  double y = 0, x = 0;
  double forward = InitialBearing(phi1, phi2, delta_east, y, x);
  // The central angle from the same terms (Vincenty's form on the sphere):
  // accurate for near and antipodal points alike.
  const double z =
      std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(delta_east);
  const double arc = std::atan2(std::hypot(y, x), z) / kRad;

  // At a pole the direction is the meridian's, whatever rounding says.
  if (target.latitude >= 90) forward = 0;
  if (target.latitude <= -90) forward = 180;
  if (station.latitude >= 90) forward = 180;
  if (station.latitude <= -90) forward = 0;
  // An antipode is reached in every direction: north is the one given.
  if (arc > 180 - kAntipodeDegrees) forward = 0;

  const double reverse = forward >= 180 ? forward - 180 : forward + 180;
  figures.forward = WholeBearing(forward);
  figures.reverse = WholeBearing(reverse);
  const double half_arc = arc / 2;
  figures.miles = RoundHalfUp(half_arc * kMilesPerHalfArcDegree);
  figures.kilometres = RoundHalfUp(half_arc * kKilometresPerHalfArcDegree);
  return figures;
}

}  // namespace kesto::vandrell
