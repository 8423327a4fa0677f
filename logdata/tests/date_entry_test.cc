/*
 * Checks the two date readers, one for typed text and one for the stored six digits, by comparing
 * ordinals of the form yyyymmdd, so that 12/24/26 is 20261224.
 */
#include "logdata/date_entry.h"

#include <gtest/gtest.h>

namespace kesto::logdata {
namespace {

TEST(DateEntryTest, TypedDatesInEveryAcceptedForm) {
  struct Case {
    const char* text;
    int ordinal;  // 0: refused
  };
  // Two-digit years 80 to 99 fall in the 1900s and 00 to 79 in the 2000s; four-digit years outside
  // 1980 to 2079 are refused. Separators may be mixed, but month and day need two digits each.
  const Case cases[] = {
      {"12/24/26", 20261224},   {"12-24-26", 20261224},   {"122426", 20261224},
      {"12/24/2026", 20261224}, {"12-24-2026", 20261224}, {"12242026", 20261224},
      {"01/05/95", 19950105},   {"010595", 19950105},     {"  01-05-95 ", 19950105},
      {"02/29/2000", 20000229}, {"12/31/79", 20791231},   {"01/01/80", 19800101},
      {"02/29/1999", 0},        {"02/30/95", 0},          {"13/01/95", 0},
      {"00/10/95", 0},          {"1-5-95", 0},            {"12/24/1979", 0},
      {"01/01/2080", 0},        {"12-24/26", 20261224},          {"12/24/202", 0},
      {"1224202", 0},           {"12.24.26", 0},          {"ab/cd/ef", 0},
      {"", 0},                  {"12/24/-26", 0},         {"122426x", 0},
  };
  for (const Case& c : cases) {
    auto date = ParseTypedDate(c.text);
    if (c.ordinal == 0) {
      EXPECT_FALSE(date.has_value()) << c.text;
    } else {
      ASSERT_TRUE(date.has_value()) << c.text;
      EXPECT_EQ(date->Ordinal(), c.ordinal) << c.text;
    }
  }
}

// As text "123199" sorts after "010100", so the order must come from the parsed dates.
TEST(DateEntryTest, StoredDatesCompareAcrossTheCentury) {
  auto y1999 = ParseStoredDate("123199");
  auto y2000 = ParseStoredDate("010100");
  ASSERT_TRUE(y1999 && y2000);
  EXPECT_LT(*y1999, *y2000);
  EXPECT_EQ(ParseStoredDate("031426")->Ordinal(), 20260314);
  for (const char* bad : {"", "03142", "      ", "ab1426", "023095", "13  95"})
    EXPECT_FALSE(ParseStoredDate(bad).has_value()) << bad;
}

}  // namespace
}  // namespace kesto::logdata
