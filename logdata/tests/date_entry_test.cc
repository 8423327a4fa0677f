/*
 * Pins down which typed dates are accepted, which four-digit years are reported as out of range,
 * how days are added, and how stored six-digit dates are read and ordered. Parsed dates are
 * compared through Ordinal(), which gives year, month and day as one number, such as 20261224.
 */
#include "logdata/date_entry.h"

#include <gtest/gtest.h>

namespace kesto::logdata {
namespace {

// The rows fix the century rule at its edge: "12/31/79" is 2079 and "01/01/80" is 1980. Four-digit
// years must lie in the same span, so 1979 and 2080 are refused.
TEST(DateEntryTest, TypedDatesInEveryAcceptedForm) {
  struct Case {
    const char* text;
    int ordinal;  // 0: refused
  };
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
      {"2026-12-24", 20261224}, {" 1995-01-05 ", 19950105}, {"2000-02-29", 20000229},
      {"1999-02-29", 0},        {"1979-12-31", 0},        {"2080-01-01", 0},
      {"2026/12/24", 0},        {"2026-1-24", 0},         {"26-12-24", 0},
  };
  for (const Case& c : cases) {
    auto date = ParseTypedDate(c.text);
    if (c.ordinal == 0) {
      EXPECT_FALSE(date.has_value()) << c.text;
    } else {
      // ASSERT leaves the test here on failure, because the next line dereferences the optional.
      ASSERT_TRUE(date.has_value()) << c.text;
      EXPECT_EQ(date->Ordinal(), c.ordinal) << c.text;
    }
  }
}

TEST(DateEntryTest, FourDigitYearsTheLogCannotHoldAreNamedAsSuch) {
  for (const char* text : {"12/24/1979", "01-01-2080", "01011900", "2080-01-01", "1979-06-15"})
    EXPECT_TRUE(TypedYearOutOfRange(text)) << text;
  // "12/24/79" means 2079 and is in range. "13/01/2080x" and "ab/cd/2090" end in years beyond it
  // but are malformed elsewhere, so the year is not blamed.
  for (const char* text : {"12/24/1980", "12/24/79", "2079-12-31", "13/01/2080x", "ab/cd/2090", ""})
    EXPECT_FALSE(TypedYearOutOfRange(text)) << text;
}

TEST(DateEntryTest, DaysAfterCrossesMonthsYearsAndLeapDays) {
  struct Case {
    CalendarDate from;
    int days;
    int ordinal;
  } cases[] = {{{1995, 6, 15}, 1, 19950616}, {{1995, 6, 30}, 1, 19950701},
               {{1999, 12, 31}, 1, 20000101}, {{2000, 2, 28}, 1, 20000229},
               {{1999, 2, 28}, 1, 19990301}, {{1995, 6, 15}, 0, 19950615}};
  for (const Case& c : cases) EXPECT_EQ(DaysAfter(c.from, c.days).Ordinal(), c.ordinal);
}

TEST(DateEntryTest, StoredDatesCompareAcrossTheCentury) {
  auto y1999 = ParseStoredDate("123199");
  auto y2000 = ParseStoredDate("010100");
  ASSERT_TRUE(y1999 && y2000);
  // As raw text "123199" sorts after "010100"; only the parsed dates put 1999 before 2000.
  EXPECT_LT(*y1999, *y2000);
  EXPECT_EQ(ParseStoredDate("031426")->Ordinal(), 20260314);
  for (const char* bad : {"", "03142", "      ", "ab1426", "023095", "13  95"})
    EXPECT_FALSE(ParseStoredDate(bad).has_value()) << bad;
}

}  // namespace
}  // namespace kesto::logdata
