// The entry check of Headcalc's four fields and the position they give.
#include "vandrell/station_location.h"

#include <gtest/gtest.h>

namespace kesto::vandrell {
namespace {

// Fields are numbered 0 to 3: latitude degrees and minutes, then longitude degrees and minutes.
// The first bad one is reported, so four times "x" gives 0. Minutes that push a valid degree past
// its limit are blamed on the minutes: "90" "30" gives 1 and "-180" "1" gives 3.
TEST(StationLocationTest, FirstRefusedFieldInCheckOrder) {
  const struct {
    LocationTexts texts;
    int refused;  // -1: all pass
  } cases[] = {
      {{"40", "0", "75", "0"}, -1},  {{"-33", "30", "-151", "12"}, -1},
      {{"-0", "30", "0", "59"}, -1}, {{"90", "0", "-180", "0"}, -1},
      {{"", "0", "75", "0"}, 0},     {{"-", "0", "75", "0"}, 0},
      {{"--", "0", "75", "0"}, 0},   {{"4-0", "0", "75", "0"}, 0},
      {{"40 ", "0", "75", "0"}, 0},  {{"91", "0", "75", "0"}, 0},
      {{"40", "7.5", "75", "0"}, 1}, {{"40", "", "75", "0"}, 1},
      {{"40", "60", "75", "0"}, 1},  {{"40", "-5", "75", "0"}, 1},
      {{"90", "30", "75", "0"}, 1},  // beyond the pole
      {{"40", "0", "181", "0"}, 2},  {{"40", "0", "7a", "0"}, 2},
      {{"40", "0", "-180", "1"}, 3}, {{"40", "0", "75", "-"}, 3},
      {{"x", "x", "x", "x"}, 0},
  };
  for (const auto& c : cases) {
    const std::optional<int> refused = FirstRefusedLocationField(c.texts);
    EXPECT_EQ(refused.value_or(-1), c.refused)
        << c.texts[0] << "|" << c.texts[1] << "|" << c.texts[2] << "|" << c.texts[3];
  }
}

// Minutes add to the size of the angle, not to its signed value: "-33" "30" is -(33 + 30/60) =
// -33.5, not -32.5. The sign must be read from the text, because "-0" as a whole number loses it
// and "-0" "30" would come out as 0.5.
TEST(StationLocationTest, MinutesTakeTheSignOfTheDegrees) {
  const struct {
    LocationTexts texts;
    GeoPosition expected;
  } cases[] = {
      {{"40", "0", "75", "0"}, {40, 75}},
      {{"-33", "30", "-151", "12"}, {-33.5, -151.2}},
      {{"-0", "30", "-0", "6"}, {-0.5, -0.1}},
      {{"0", "30", "12", "45"}, {0.5, 12.75}},
  };
  for (const auto& c : cases) {
    const GeoPosition position = StationPosition(c.texts);
    EXPECT_DOUBLE_EQ(position.latitude, c.expected.latitude) << c.texts[0] << " " << c.texts[1];
    EXPECT_DOUBLE_EQ(position.longitude, c.expected.longitude) << c.texts[2] << " " << c.texts[3];
  }
}

}  // namespace
}  // namespace kesto::vandrell
