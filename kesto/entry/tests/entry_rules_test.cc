// The screen-free rules of the contact form: UTC stamp, date and time
// entries, QSL text, box and record shapes.
#include "kesto/entry/entry_rules.h"

#include <gtest/gtest.h>

namespace kesto::entry {
namespace {

// Minutes are cut, not rounded: 23:05:59 gives "23:05". The year keeps its last two digits, so
// 2000 gives "00". The stamp writes dashes, while ShownDate writes slashes for a stored date.
TEST(StampUtc, TheClocksUtcAsTheFormShowsIt) {
  EXPECT_EQ(StampUtc({1996, 1, 1, 1, 30, 0}).date, "01-01-96");
  EXPECT_EQ(StampUtc({1996, 1, 1, 1, 30, 0}).time, "01:30");
  EXPECT_EQ(StampUtc({2026, 12, 24, 23, 5, 59}).date, "12-24-26");
  EXPECT_EQ(StampUtc({2026, 12, 24, 23, 5, 59}).time, "23:05");
  EXPECT_EQ(StampUtc({2000, 2, 29, 0, 0, 0}).date, "02-29-00");
}

// The separators are checked one by one, so "01-05/95" passes, but a dot does not and month and
// day need two digits. The calendar follows the full year: 022996 passes as a leap day and 022995
// fails. The refused years 1979 and 2080 lie just outside the span that two-digit years can name,
// 80 for 1980 up to 79 for 2079.
TEST(AcceptDate, TheThreeFormsOfTheHelpTextAndCalendarDatesOnly) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"010595", true},    {"01-05-95", true},  {"01/05/95", true},  {"01-05/95", true},
      {"1-5-95", false},   {"02/30/95", false}, {"13/01/95", false}, {"022996", true},
      {"022995", false},   {"", false},         {"01.05.95", false}, {"0105955", false},
      {"ab-cd-ef", false}, {"01-05-9x", false},
      // Four-digit years within the log's century rule.
      {"12/24/2026", true}, {"12-24-2026", true}, {"12242026", true},  {"02/29/2000", true},
      {"12/24/1979", false}, {"01/01/2080", false}, {"12/24/202", false}, {"1224202", false},
      {"2026-12-24", true}, {"1995-02-30", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptDate(c.text), c.accepted) << "'" << c.text << "'";
}

// The day of grace is counted on the calendar, across a year's end too: on 12/31/99, 01/01/00 is
// still allowed and 01/02/00 is not. Year 79 reads as 2079 and 80 as 1980. Text that is no date
// gives false, so this check does not replace AcceptDate.
TEST(IsFutureDate, MoreThanOneDayAfterTodaysUtcDate) {
  struct Case {
    platform::LocalTime now;
    const char* text;
    bool future;
  } cases[] = {
      {{1995, 6, 15, 10, 5, 0}, "06/15/95", false}, {{1995, 6, 15, 10, 5, 0}, "06/16/95", false},
      {{1995, 6, 15, 10, 5, 0}, "06/17/95", true},  {{1995, 6, 15, 10, 5, 0}, "010179", true},
      {{1995, 6, 15, 10, 5, 0}, "010180", false},   {{1995, 6, 15, 10, 5, 0}, "1995-07-01", true},
      {{1999, 12, 31, 23, 0, 0}, "01/01/00", false}, {{1999, 12, 31, 23, 0, 0}, "01/02/00", true},
      {{2026, 1, 2, 0, 0, 0}, "12/31/79", true},    {{2026, 1, 2, 0, 0, 0}, "12/31/25", false},
      {{2026, 1, 2, 0, 0, 0}, "not a date", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFutureDate(c.text, c.now), c.future) << c.text;
}

// 2400 is the one entry with hour 24; 2430 fails. Blanks around the entry are ignored, but the
// hour needs both digits and only a colon may separate.
TEST(AcceptTime, HoursAndMinutesOfADayAnd2400) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"2400", true},   {"24:00", true},  {"2500", false}, {"9:30", false}, {"09:30", true},
      {"1260", false},  {"12:60", false}, {"1275", false}, {"1261", false}, {"0000", true},
      {"12:34", true},  {"2359", true},   {"2430", false}, {"12-34", false}, {"ab:cd", false},
      {"", false},      {" 1234 ", true}, {"12345", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptTime(c.text), c.accepted) << "'" << c.text << "'";
}

// The phrases do not follow the bit values: with all four set, the one for bit 8 comes before
// those for bits 2 and 4.
TEST(QslText, SetBitsInTheirShownOrder) {
  EXPECT_EQ(QslText(0), "");
  EXPECT_EQ(QslText(1 | 8), "He wants Sent QSL");
  EXPECT_EQ(QslText(15), "He wants Sent QSL You want Rcvd QSL");
  EXPECT_EQ(QslText(4), "Rcvd QSL");
}

// Small numbers are taken as MHz and multiplied by 1000: 14.074 becomes 14074.00 and 7 becomes
// 7000.00, while 350 stays in kHz. The result must fit ten characters, so 10368.1 gets one
// decimal, 10368100.0. Text that is no number passes through unchanged; refusing it is left to
// AcceptFrequency.
TEST(FrequencyEntry, StoredSoThatItReadsBackAsTyped) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"7030", "7030.00"},       {"21025", "21025.00"},   {"14070.00", "14070.00"},
      {"14.074", "14074.00"},    {"3.573", "3573.00"},    {"144.300", "144300.00"},
      {"7", "7000.00"},          {"350", "350.00"},       {"1296.2", "1296200.00"},
      {"10368.1", "10368100.0"},    {"  7030  ", "7030.00"}, {"", ""},
      {"14070.5", "14070.5"},    {"abc", "abc"},          {"7.03.0", "7.03.0"},
      {"1234567890", "1234567890"}, {"144300", "144300.00"}, {"0.136", "136.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FrequencyEntry(c.typed), c.stored) << c.typed;
}

// An empty or blank box is accepted, so a contact may go without a frequency, but a typed zero is
// refused. Ten characters fit and eleven do not.
TEST(AcceptFrequency, DigitsWithOnePointAboveZeroWithinTheField) {
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {
      {"", true},         {"  ", true},       {"7030", true},        {"14074.00", true},
      {"14.074", true},   {".5", true},       {"1234567890", true},  {"14,074", false},
      {"abc", false},     {"-7030", false},   {"0", false},          {"0.00", false},
      {"7.03.0", false},  {".", false},       {"12345678901", false}, {"7030 kHz", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptFrequency(c.typed), c.accepted) << c.typed;
}

// Case and outer blanks are ignored. The refused entries include pieces of listed names, such as
// US, HF and FT, which a plain substring search would let through.
TEST(IsModeListEntry, WholeEntriesOnly) {
  for (const char* mode : {"USB", "usb", " cw ", "HF PKT", "VHFPKT", "FT8", "ft4", "RTTY", "DV",
                           "DIGVOICE", "BAUDOT", "AMTOR", "ATV"})
    EXPECT_TRUE(IsModeListEntry(mode)) << mode;
  for (const char* mode : {"A", "T", "", "OR", "HF", "PKT", "SIG-ID", "US", "USB CW", "FT", "xxx"})
    EXPECT_FALSE(IsModeListEntry(mode)) << mode;
}

TEST(BoxShapes, DatesAndTimesBetweenBoxAndRecord) {
  // The record holds six digits, so a four-digit year loses its century here.
  EXPECT_EQ(StoredDate("12/24/2026"), "122426");
  EXPECT_EQ(StoredDate("12242026"), "122426");
  EXPECT_EQ(StoredDate("01-05-1995"), "010595");
  EXPECT_EQ(StoredDate("01-05-95"), "010595");
  EXPECT_EQ(StoredDate("01/05/95"), "010595");
  EXPECT_EQ(StoredDate("010595"), "010595");
  EXPECT_EQ(StoredTime("15:05"), "1505");
  EXPECT_EQ(StoredTime("1505"), "1505");
  EXPECT_EQ(ShownDate("010595"), "01/05/95");
  EXPECT_EQ(ShownTime("1505"), "15:05");
  EXPECT_EQ(RstValue("599"), 599);
  // Reading stops at the first character that is not a digit, and no leading digit gives 0.
  EXPECT_EQ(RstValue("5x"), 5);
  EXPECT_EQ(RstValue("abc"), 0);
  // Too large a value is held at the 16-bit maximum instead of wrapping.
  EXPECT_EQ(RstValue("99999"), 32767);
}

}  // namespace
}  // namespace kesto::entry
