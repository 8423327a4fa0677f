/*
 * Checks the calendar arithmetic from the bottom up: day numbers and their inverse, the validity
 * test, parsing and formatting of date text, and finally CALCDATE, which moves a date text by a
 * number of days. Day 0 is 1 January 1899, and the day-number tests compare both directions
 * against known days and a calendar walked independently. The table tests fix the behaviour at the
 * edges, including how short years are expanded and what is left unchanged when a date is refused.
 */
#include "logdata/date_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/devices/clock.h"

namespace kesto::logdata {
namespace {

TEST(DayNumberTest, OriginAndKnownDays) {
  EXPECT_EQ(DATER2A(0), (MonthDayYear{1, 1, 1899}));
  EXPECT_EQ(DATER2A(1), (MonthDayYear{1, 2, 1899}));
  EXPECT_EQ(DayNumber(1, 1, 1899), 0);
  // 2000 is divisible by 400 and has a 29 February, so the distance is 2 days; 1900 is divisible
  // only by 100 and has none, so the next line expects 1.
  EXPECT_EQ(DayNumber(3, 1, 2000) - DayNumber(2, 28, 2000), 2);
  EXPECT_EQ(DayNumber(3, 1, 1900) - DayNumber(2, 28, 1900), 1);
  EXPECT_EQ(DayNumber(1, 1, 1900), 365);
  EXPECT_EQ(DayNumber(12, 31, 1899), 364);
  // 1 January 1970 is 71 years of which 17 leap (1904 ... 1968) after 1899.
  EXPECT_EQ(DayNumber(1, 1, 1970), 71 * 365 + 17);
}

TEST(DayNumberTest, RoundTripsEveryDayFrom1899To2101) {
  // Walks the calendar one day at a time and checks both directions.
  MonthDayYear date{1, 1, 1899};
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // n and date advance together, one day per turn, until the year reaches 2102. The span takes in
  // 1900 and 2100, which are not leap years, and 2000, which is.
  for (std::int32_t n = 0; date.year <= 2101; ++n) {
    // ASSERT stops at the first wrong day; with EXPECT one slip in the calendar could report a
    // failure for each of the many days after it.
    ASSERT_EQ(DayNumber(date.month, date.day, date.year), n)
        << date.month << "/" << date.day << "/" << date.year;
    ASSERT_EQ(DATER2A(n), date) << n;
    const bool leap = date.year % 400 == 0 || (date.year % 4 == 0 && date.year % 100 != 0);
    const int length = lengths[date.month - 1] + (leap && date.month == 2 ? 1 : 0);
    if (++date.day > length) {
      date.day = 1;
      if (++date.month > 12) {
        date.month = 1;
        ++date.year;
      }
    }
  }
}

TEST(DayNumberTest, FarDaysUseTheSameCalendar) {
  for (int year : {2400, 4000, 4999, 5000}) {
    SCOPED_TRACE(year);
    EXPECT_EQ(DATER2A(DayNumber(12, 31, year)), (MonthDayYear{12, 31, year}));
    EXPECT_EQ(DATER2A(DayNumber(2, 29, 2400)), (MonthDayYear{2, 29, 2400}));
    // For 5000 this asks for a day in 5001, a year ValidDate refuses, so DayNumber has to count on
    // without applying that limit.
    EXPECT_EQ(DayNumber(1, 1, year + 1) - DayNumber(12, 31, year), 1);
  }
}

TEST(ValidDateTest, Table) {
  struct Case {
    int month, day, year;
    int expected;
  };
  // The expected value is 0 for a valid date and -1 for any other. Full years run from 1900 to
  // 5000, so 1 January 1899 is refused here although it is day 0. A short year such as 95 passes,
  // but 29 February of year 0 does not, unlike that of 2000.
  const Case cases[] = {
      {2, 29, 1900, -1}, {2, 29, 2000, 0},  {2, 29, 1996, 0},  {2, 29, 1997, -1}, {2, 30, 1996, -1},
      {4, 31, 1996, -1}, {1, 32, 1996, -1}, {12, 31, 1999, 0}, {2, 29, 0, -1},    {1, 5, 95, 0},
      {13, 1, 1996, -1}, {0, 1, 1996, -1},  {1, 0, 1996, -1},  {1, 1, 1899, -1},  {12, 31, 5000, 0},
      {1, 1, 5001, -1},  {1, 1, 1900, 0},   {-1, 1, 1996, -1}, {1, 1, -5, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidDate(c.month, c.day, c.year), c.expected)
        << c.month << "/" << c.day << "/" << c.year;
  }
}

TEST(ParseDateTest, Table) {
  struct Case {
    std::string_view text;
    MonthDayYear expected;
  };
  // Parsing does not validate. Without separators "010595" is all month, 10595, with day 0 and
  // year 0, which becomes 2000. Years 0 to 79 gain 2000 and 80 to 100 gain 1900, so 79 gives 2079
  // and 100 gives 2000, while 101 stays as it is. An overlong run of nines comes back as
  // 999999999.
  const Case cases[] = {
      {"01/05/95", {1, 5, 1995}},
      {"01-05-02", {1, 5, 2002}},
      {"010595", {10595, 0, 2000}},
      {"12-31-1999", {12, 31, 1999}},
      {" 1/ 5/ 80", {1, 5, 1980}},
      {"1/5/79", {1, 5, 2079}},
      {"1/5/100", {1, 5, 2000}},
      {"1/5/101", {1, 5, 101}},
      {"", {0, 0, 2000}},
      {"ab/cd/ef", {0, 0, 2000}},
      {"99999999999999999999/1/1", {999999999, 1, 2001}},
  };
  for (const Case& c : cases) {
    const MonthDayYear got = ParseDate(c.text);
    EXPECT_EQ(got, c.expected) << "\"" << c.text << "\" gave " << got.month << ", " << got.day
                               << ", " << got.year;
  }
}

TEST(FormatDateTest, KeepsSeparatorAndYearWidth) {
  struct Case {
    int month, day, year;
    std::string_view before;
    std::string_view after;
  };
  // The text passed in is the template: separators and anything after the year survive. Four year
  // places take the full year; with three, only two digits are written, so 2001 into "00-00-000"
  // leaves the last 0 and gives "03-04-010". "00-00-0" has no room for a two-digit year and stays
  // untouched.
  const Case cases[] = {
      {1, 5, 1996, "xx-xx-xx", "01-05-96"},
      {1, 5, 1996, "xx/xx/xxxx", "01/05/1996"},
      {12, 31, 5, "00-00-0000", "12-31-2005"},
      {12, 31, 85, "00-00-0000", "12-31-1985"},
      {12, 31, 100, "00-00-0000", "12-31-2000"},
      {3, 4, 2001, "00.00.00", "03.04.01"},
      {3, 4, 2001, "00-00-000", "03-04-010"},
      {3, 4, 2001, "00-00-0", "00-00-0"},
      {3, 4, 2001, "00-00-0000 tail", "03-04-2001 tail"},
  };
  for (const Case& c : cases) {
    std::string text(c.before);
    FormatDate(c.month, c.day, c.year, text);
    EXPECT_EQ(text, c.after) << c.month << "/" << c.day << "/" << c.year << " into " << c.before;
  }
}

TEST(FormatDateTest, MonthZeroWritesTodayFromTheClock) {
  platform::ManualClock clock({2026, 7, 4, 23, 59, 0});
  platform::SetClock(&clock);
  std::string long_text = "00-00-0000";
  std::string short_text = "00/00/00";
  FormatDate(0, 0, 0, long_text);
  FormatDate(0, 0, 0, short_text);
  // The clock is a local object, so its pointer is withdrawn before the test returns; otherwise
  // later tests could read the time through a dangling pointer.
  platform::SetClock(nullptr);
  EXPECT_EQ(long_text, "07-04-2026");
  EXPECT_EQ(short_text, "07/04/26");
}

TEST(CalcDateTest, Table) {
  struct Case {
    std::string_view date;
    std::int32_t days;
    int direction;
    std::string_view result;
    int status;
  };
  // When the status is not kDateMoved the text comes back unchanged. Going back 365 days from
  // 01-01-1900 lands exactly on day 0 and is allowed, while 366 gives kDateBeforeOrigin. A step of
  // 2147483647 days must be refused as kDateNotValid, not wrap round to some other date.
  const Case cases[] = {
      {"02-28-1996", 1, 0, "02-29-1996", kDateMoved},
      {"12-31-1999", 1, 0, "01-01-2000", kDateMoved},
      {"12-31-1995", 1, 0, "01-01-1996", kDateMoved},
      {"01-01-1899", 1, 1, "01-01-1899", kDateBeforeOrigin},
      {"01-02-1899", 1, 1, "01-01-1899", kDateMoved},
      {"01-01-1900", 366, 1, "01-01-1900", kDateBeforeOrigin},
      {"01-01-1900", 365, 1, "01-01-1899", kDateMoved},
      {"02-29-1900", 1, 0, "02-29-1900", kDateNotValid},
      {"03-01-1996", 1, 7, "02-29-1996", kDateMoved},  // any non-zero direction goes back
      {"12/31/99", 1, 0, "01/01/00", kDateMoved},
      {"01-05-96", 30, 0, "02-04-96", kDateMoved},
      {"02-30-1996", 1, 0, "02-30-1996", kDateNotValid},
      {"garbage", 1, 0, "garbage", kDateNotValid},
      {"", 1, 0, "", kDateNotValid},
      {"01-01-1996", 366, 0, "01-01-1997", kDateMoved},
      {"01-01-1996", 2147483647, 0, "01-01-1996", kDateNotValid},
  };
  for (const Case& c : cases) {
    const CalcDateResult r = CALCDATE(c.date, c.days, c.direction);
    EXPECT_EQ(r.status, c.status) << c.date << " by " << c.days;
    EXPECT_EQ(r.date, c.result) << c.date << " by " << c.days;
  }
}

}  // namespace
}  // namespace kesto::logdata
