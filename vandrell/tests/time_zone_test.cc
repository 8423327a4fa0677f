/*
 * Checks which typed time zones are accepted and how an accepted one is fitted to its field, using
 * tables of answers and expected texts.
 */
#include "vandrell/time_zone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kesto::vandrell {
namespace {

struct Case {
  const char* answer;
  std::optional<std::string> kept;  // nothing: refused
};

// An answer passes if its number, written out again, gives the same text: "1e1" reads as 10 and
// "-0" is written "0", so both fail. The range is checked after rounding: 12.4 becomes 12 and
// passes, 12.5 becomes 13 and does not.
TEST(AcceptTimeZoneTest, AcceptsOnlyTheTextOfItsOwnNumberWithinTwelveHours) {
  const Case cases[] = {
      {"5", "5"},
      {"-5", "-5"},
      {"-7", "-7"},
      {"5.5", "5.5"},
      {"-10.5", "-10.5"},
      {"0", "0"},
      {"12", "12"},
      {"-12", "-12"},
      {" -5 ", "-5"},
      {"12.4", "12.4"},
      {"+1", std::nullopt},
      {"+5", std::nullopt},
      {"05", std::nullopt},
      {"5h", std::nullopt},
      {"5.50", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"13", std::nullopt},
      {"-13", std::nullopt},
      {"12.5", std::nullopt},
      {"-0", std::nullopt},
      {"1e1", std::nullopt},
      {"h5", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"- 5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptTimeZone(c.answer), c.kept) << "answer \"" << c.answer << "\"";
  }
}

// The text is cut, not rounded.
TEST(TimeZoneFieldTextTest, CutsAndPadsToThreeCharacters) {
  EXPECT_EQ(TimeZoneFieldText("-10.5"), "-10");
  EXPECT_EQ(TimeZoneFieldText("-5"), "-5 ");
  EXPECT_EQ(TimeZoneFieldText("5.5"), "5.5");
  EXPECT_EQ(TimeZoneFieldText(""), "   ");
}

}  // namespace
}  // namespace kesto::vandrell
