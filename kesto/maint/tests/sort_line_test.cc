/*
 * Pins down the 20-digit text key that orders records by date and time: eight digits of year,
 * month and day, four of time and eight of record number. Plain text comparison then gives time
 * order, and the record number can be read back from the end.
 */
#include "kesto/maint/sort_line.h"

#include <gtest/gtest.h>

namespace kesto::maint {
namespace {

// Two-digit years from 80 up belong to 19xx and lower ones to 20xx, so 061580 gives 1980 and
// 061579 gives 2079.
TEST(SortLineTest, DateTimeAndNumberWithTheCentury) {
  struct Case {
    const char* date;
    const char* time;
    int number;
    const char* line;
  } cases[] = {
      {"123199", "2359", 2, "19991231235900000002"},
      {"010100", "0000", 3, "20000101000000000003"},
      {"061579", "1200", 17, "20790615120000000017"},
      {"061580", "1200", 99999999, "19800615120099999999"},
      {"", "", 4, "00000000000000000004"},          // no date: sorts first
      {"06 5 9", "1 :0", 5, "00090605100000000005"},  // blanks count as 0
      {"0615a9", "12", 6, "00090615120000000006"},  // a year that is no number
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortLine(c.date, c.time, c.number), c.line) << c.date << " " << c.time;
  }
  EXPECT_EQ(ControlSortLine(), "00000000000000000001");
  // Without the century, 991231 would sort after 000101.
  EXPECT_LT(SortLine("123199", "2359", 9), SortLine("010100", "0000", 2));
}

TEST(SortLineTest, RecordNumberOnlyFromAWholeLine) {
  EXPECT_EQ(SortLineRecord("19991231235900000042"), 42);
  EXPECT_EQ(SortLineRecord("1999123123590000004"), std::nullopt);
  EXPECT_EQ(SortLineRecord("199912312359000000421"), std::nullopt);
  EXPECT_EQ(SortLineRecord("1999123123590000004x"), std::nullopt);
  EXPECT_EQ(SortLineRecord(""), std::nullopt);
}

}  // namespace
}  // namespace kesto::maint
