// The screen-free rules of the contact form: UTC stamp, date and time
// entries, QSL text, box and record shapes.
#include "kesto/entry/entry_rules.h"

#include <gtest/gtest.h>

namespace kesto::entry {
namespace {

TEST(StampUtc, AddsTheOffsetAndMovesTheDateAcrossMidnight) {
  struct Case {
    const char* local_date;
    int hour, minute, zone;
    const char* date;
    const char* time;
  } cases[] = {
      {"12-31-1995", 18, 30, 7, "01-01-96", "01:30"},  // forward into a new year
      {"06-15-1995", 10, 5, 5, "06-15-95", "15:05"},
      {"06-15-1995", 23, 59, 0, "06-15-95", "23:59"},
      {"01-01-1996", 2, 15, -5, "12-31-95", "21:15"},  // east of Greenwich, back a day
      {"03-01-1996", 0, 0, -1, "02-29-96", "23:00"},   // back into a leap day
      {"03-01-2000", 5, 0, -5, "03-01-00", "00:00"},
  };
  for (const Case& c : cases) {
    UtcStamp s = StampUtc(c.local_date, c.hour, c.minute, c.zone);
    EXPECT_EQ(s.date, c.date) << c.local_date << " " << c.hour << ":" << c.minute << " " << c.zone;
    EXPECT_EQ(s.time, c.time) << c.local_date << " " << c.hour << ":" << c.minute << " " << c.zone;
  }
}

TEST(AcceptDate, TheThreeFormsOfTheHelpTextAndCalendarDatesOnly) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"010595", true},    {"01-05-95", true},  {"01/05/95", true},  {"01-05/95", true},
      {"1-5-95", false},   {"02/30/95", false}, {"13/01/95", false}, {"022996", true},
      {"022995", false},   {"", false},         {"01.05.95", false}, {"0105955", false},
      {"ab-cd-ef", false}, {"01-05-9x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptDate(c.text), c.accepted) << "'" << c.text << "'";
}

TEST(AcceptTime, ComparesTheFirstAndLastTwoCharactersAsText) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"2400", true}, {"2500", false}, {"9:30", false}, {"09:30", true},
      {"1260", true}, {"1261", false}, {"0000", true},  {"12:34", true},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptTime(c.text), c.accepted) << "'" << c.text << "'";
}

TEST(QslText, SetBitsInTheirShownOrder) {
  EXPECT_EQ(QslText(0), "");
  EXPECT_EQ(QslText(1 | 8), "He wants Sent QSL");
  EXPECT_EQ(QslText(15), "He wants Sent QSL You want Rcvd QSL");
  EXPECT_EQ(QslText(4), "Rcvd QSL");
}

TEST(BoxShapes, DatesAndTimesBetweenBoxAndRecord) {
  EXPECT_EQ(StoredDate("01-05-95"), "010595");
  EXPECT_EQ(StoredDate("01/05/95"), "010595");
  EXPECT_EQ(StoredDate("010595"), "010595");
  EXPECT_EQ(StoredTime("15:05"), "1505");
  EXPECT_EQ(StoredTime("1505"), "1505");
  EXPECT_EQ(ShownDate("010595"), "01/05/95");
  EXPECT_EQ(ShownTime("1505"), "15:05");
  EXPECT_EQ(RstValue("599"), 599);
  EXPECT_EQ(RstValue("5x"), 5);
  EXPECT_EQ(RstValue("abc"), 0);
  EXPECT_EQ(RstValue("99999"), 32767);
}

}  // namespace
}  // namespace kesto::entry
