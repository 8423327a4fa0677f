// The mode classes of the award windows and their titles.
#include "kesto/awards/mode_class.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto::awards {
namespace {

// A wide range of codes is tried, not just the listed ones, so a code wrongly admitted fails as
// well as one left out. Codes 34 and 36 belong to none of these three classes.
TEST(ModeClass, CodesOfEachClass) {
  const struct {
    ModeClass mode_class;
    std::vector<int> codes;
  } cases[] = {
      {ModeClass::kVoice, {30, 31, 32, 33, 35, 47}},
      {ModeClass::kCw, {2, 3}},
      {ModeClass::kDigital, {0,  1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 40, 41, 42, 43, 44, 45, 46}},
  };
  for (const auto& c : cases) {
    std::vector<int> codes;
    for (int code = -20; code < 100; ++code)
      if (InModeClass(static_cast<std::int16_t>(code), c.mode_class)) codes.push_back(code);
    EXPECT_EQ(codes, c.codes) << static_cast<int>(c.mode_class);
  }
  // kAll takes even codes outside the three classes, a negative one included; kCancelled takes
  // none of them.
  for (int code : {-15, 0, 34, 36, 99}) {
    EXPECT_TRUE(InModeClass(static_cast<std::int16_t>(code), ModeClass::kAll)) << code;
    EXPECT_FALSE(InModeClass(static_cast<std::int16_t>(code), ModeClass::kCancelled)) << code;
  }
}

// States 0 and 5, on either side of the valid 1 to 4, mean cancelled and give an empty title. The
// gap narrows as the class name grows: 22 spaces before CW, 20 before Voice, 16 before Digital
// modes.
TEST(ModeClass, FormStatesAndTitles) {
  EXPECT_EQ(ModeClassOf(1), ModeClass::kVoice);
  EXPECT_EQ(ModeClassOf(4), ModeClass::kAll);
  EXPECT_EQ(ModeClassOf(0), ModeClass::kCancelled);
  EXPECT_EQ(ModeClassOf(5), ModeClass::kCancelled);
  EXPECT_EQ(AwardTitle("DXCC", ModeClass::kVoice), "DXCC" + std::string(20, ' ') + "Voice");
  EXPECT_EQ(AwardTitle("DXCC", ModeClass::kCw), "DXCC" + std::string(22, ' ') + "CW");
  EXPECT_EQ(AwardTitle("Worked All States", ModeClass::kDigital),
            "Worked All States" + std::string(16, ' ') + "Digital modes");
  EXPECT_EQ(AwardTitle("DXCC", ModeClass::kAll), "DXCC" + std::string(18, ' ') + "All modes");
  EXPECT_EQ(AwardTitle("DXCC", ModeClass::kCancelled), "");
}

}  // namespace
}  // namespace kesto::awards
