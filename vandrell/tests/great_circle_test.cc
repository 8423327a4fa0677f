// Bearings and distances: the worked examples exactly, and the positions where
// the old analogies divided by zero give their true values.
#include "vandrell/great_circle.h"

#include <gtest/gtest.h>

namespace kesto::vandrell {
namespace {

// The station of the worked examples: 40 degrees 0 minutes north, 75 west.
constexpr GeoPosition kStation{40, 75};

TEST(GreatCircleTest, WorkedExamples) {
  EXPECT_EQ(HeadingTo(kStation, {51.5, 0.12}), (HeadingFigures{51, 231, 3531, 5683}));
  EXPECT_EQ(HeadingTo(kStation, {35.68, -139.69}), (HeadingFigures{332, 152, 6757, 10874}));
}

TEST(GreatCircleTest, DegeneratePositionsHaveTheirTrueValues) {
  // Half the arc in degrees times 138.1 and 222.24 (held in single
  // precision), rounded half up; written out from the geometry by hand.
  const struct {
    const char* what;
    GeoPosition station, target;
    HeadingFigures expected;
  } cases[] = {
      {"same point", kStation, kStation, {0, 180, 0, 0}},
      // Mount Athos lies on the station's own latitude.
      {"on the station's latitude", kStation, {40, -24}, {53, 233, 4920, 7918}},
      {"antipode", kStation, {-40, -105}, {0, 180, 12429, 20002}},
      {"equal and opposite latitude, due south", kStation, {-40, 75}, {180, 0, 5524, 8890}},
      // 180 degrees of longitude apart: over the pole, 100 degrees of arc.
      {"across the pole", kStation, {40, -105}, {0, 180, 6905, 11112}},
      // From 41 north the north pole is 49 degrees of arc away, the south
      // pole 131 (whole degrees of arc would put the distances on a half).
      {"north pole", {41, 75}, {90, 0}, {0, 180, 3383, 5445}},
      {"south pole", {41, 75}, {-90, 0}, {180, 0, 9046, 14557}},
      {"from the north pole", {90, 0}, {41, 75}, {180, 0, 3383, 5445}},
      {"from the south pole", {-90, 10}, {41, 75}, {0, 180, 9046, 14557}},
      {"pole to the same pole", {90, 0}, {90, 120}, {0, 180, 0, 0}},
      {"due north", kStation, {60, 75}, {0, 180, 1381, 2222}},
      {"due east on the equator", {0, 0}, {0, -60}, {90, 270, 4143, 6667}},
      {"due west on the equator", {0, 0}, {0, 60}, {270, 90, 4143, 6667}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeadingTo(c.station, c.target), c.expected) << c.what;
  }
}

TEST(GreatCircleTest, ABearingThatRoundsTo360IsWrittenZero) {
  // Just west of due north: 359.9 degrees rounds to 0, its reverse to 180.
  const HeadingFigures figures = HeadingTo(kStation, {60, 75.02});
  EXPECT_EQ(figures.forward, 0);
  EXPECT_EQ(figures.reverse, 180);
  // Just east of due south: a reverse of 359.9 is 0.
  EXPECT_EQ(HeadingTo(kStation, {10, 74.98}).reverse, 0);
}

}  // namespace
}  // namespace kesto::vandrell
