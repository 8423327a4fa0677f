#ifndef KESTO_VANDRELL_GREAT_CIRCLE_H_
#define KESTO_VANDRELL_GREAT_CIRCLE_H_

namespace kesto::vandrell {

// A place on the globe in degrees: latitude north positive, longitude WEST
// positive (east of Greenwich negative), as BEAMHEAD.DAT and the operator
// write them.
struct GeoPosition {
  double latitude = 0;
  double longitude = 0;
};

// What the heading table holds for one target, as whole numbers.
struct HeadingFigures {
  int forward = 0;  // bearing from the station to the target, 0-359
  int reverse = 0;  // the opposite direction, 0-359
  int miles = 0;    // great-circle distance, statute miles
  int kilometres = 0;
  bool operator==(const HeadingFigures&) const = default;
};

// Bearing and distance from `station` to `target` along the great circle.
// The distance is kept as half the arc in degrees times 138.1 (miles) or
// 222.24 (kilometres), each rounded half up. Defined everywhere: the same
// point gives 0 / 180 and distance 0; a target at a pole bears 0 (north) or
// 180; a station at the north pole sees everything at 180, at the south pole
// at 0; an antipode bears 0. A bearing that rounds to 360 is 0.
HeadingFigures HeadingTo(GeoPosition station, GeoPosition target);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_GREAT_CIRCLE_H_
