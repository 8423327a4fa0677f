// The browse by date and its date entry: the three date forms, refused
// dates, the binary search with the century of two-digit years, the keys at
// both ends, Esc for another date, the scroll bar by mouse, and an edit's
// QSL change reaching the statistics.
#include "kesto/browse/brwsdate.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "logbook/qsl_stats_file.h"
#include "kesto/browse/tests/browse_fixture.h"

namespace kesto::browse::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string Mmddyy(int month, int day, int year) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d%02d", month, day, year % 100);
  return text;
}

// 78 records in date order, as maintenance leaves the log: record 2
// 01/01/96, 3 01/10/96, 4-6 three contacts on 01/15/96, 7 01/20/96, then one
// contact on the 15th of each month from February 1996 to December 2001
// (record 8 + months after February 1996), across 1999 and 2000.
std::vector<Contact> DatedLog() {
  std::vector<Contact> v = {
      {"K1AA", "", "", "010196"},         {"K1AB", "", "", "011096"},
      {"K1AC", "", "", "011596", "1000"}, {"K1AD", "", "", "011596", "1100"},
      {"K1AE", "", "", "011596", "1200"}, {"K1AF", "", "", "012096"},
  };
  for (int year = 1996; year <= 2001; ++year) {
    for (int month = year == 1996 ? 2 : 1; month <= 12; ++month) {
      v.push_back({"W" + std::to_string(v.size()), "", "", Mmddyy(month, 15, year)});
    }
  }
  return v;
}
constexpr std::int32_t kRecords = 78;

// The record of the 15th of a month (1996-2001, February 1996 on).
constexpr std::int32_t MonthRecord(int month, int year) {
  return 8 + (year - 1996) * 12 + month - 2;
}

class BrwsDateTest : public BrowseTest {
 protected:
  // Answers the date entry: the text, then Ok.
  void AnswerDate(const std::string& text) { term().Type(text).Alt('o'); }

  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(BrwsDateTest, EveryFormOfADateFindsTheFirstRecordNotBeforeIt) {
  MakeLog(DatedLog());
  struct Case {
    const char* typed;
    std::int32_t top;
  };
  const Case cases[] = {
      {"01/15/96", 4},  // the first of three contacts on the date
      {"01-15-96", 4},
      {"011596", 4},
      {"01/12/96", 4},  // no contact that day: the next one
      {"", 2},          // empty: the first contact
      {"01/01/80", 2},
      {"12/15/99", MonthRecord(12, 1999)},
      {"12/31/99", MonthRecord(1, 2000)},  // 2000 follows 1999
      {"01/01/00", MonthRecord(1, 2000)},
      {"010100", MonthRecord(1, 2000)},
      {"02/29/00", MonthRecord(3, 2000)},  // 2000 is a leap year
      {"07-15-01", MonthRecord(7, 2001)},
      {"06/15/05", kRecords},  // after every contact: the last record
  };
  for (const Case& c : cases) {
    BrwsDate form(session());
    std::int32_t top = -1, value = -1;
    std::string title, row0;
    AnswerDate(c.typed);
    term().Then([&](auto&) {
      top = form.top();
      value = form.scroll_bar().value();
      title = TitleRow();
      row0 = form.list().List(0);
    });
    term().Key(key::kEscape).Alt('c');
    form.ShowModal();
    EXPECT_EQ(top, c.top) << c.typed;
    EXPECT_EQ(value, c.top) << c.typed;
    EXPECT_THAT(title, HasSubstr("Browse Log File")) << c.typed;
    EXPECT_EQ(row0.substr(0, 13), (DatedLog()[c.top - 2].call + std::string(13, ' ')).substr(0, 13))
        << c.typed;
  }
}

// Days with many contacts (dates as stored, keys as yymmdd): the search goes
// back to the first of the day however long the day's run is, and stops at
// record 2.
TEST_F(BrwsDateTest, TheFirstRecordOfADateIsFoundInLongRunsOfIt) {
  std::vector<Contact> log;
  const struct {
    const char* date;
    int contacts;
  } days[] = {{"030198", 700}, {"030298", 1}, {"030398", 2}, {"030598", 1300}, {"030798", 3}};
  std::vector<std::int32_t> first;
  for (const auto& day : days) {
    first.push_back(static_cast<std::int32_t>(log.size()) + 2);
    for (int i = 0; i < day.contacts; ++i)
      log.push_back({"K" + std::to_string(log.size()), "", "", day.date});
  }
  MakeLog(log);
  const std::int32_t count = static_cast<std::int32_t>(log.size()) + 1;
  struct Case {
    const char* key;
    std::int32_t record;
  };
  const Case cases[] = {
      {"980301", 2},        {"980228", 2},        {"980302", first[1]},
      {"980303", first[2]}, {"980304", first[3]}, {"980305", first[3]},
      {"980306", first[4]}, {"980307", first[4]}, {"980308", count},
  };
  for (const Case& c : cases) EXPECT_EQ(FindDate(session(), c.key, count), c.record) << c.key;
}

TEST_F(BrwsDateTest, AnInvalidDateIsRefusedAndAskedAgain) {
  MakeLog(DatedLog());
  const char* refused[] = {"13/01/96", "02/30/96", "02/29/99", "1/15/96", "01/15/2080",
                           "01x15/96", "ab/cd/ef", "0115961",  "15",      "01.15.96"};
  for (const char* typed : refused) {
    platform::ClearToneLog();
    BrwsDate form(session());
    std::string screen;
    std::int32_t top = -1;
    AnswerDate(typed);
    term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
    AnswerDate("01/20/96");
    term().Then([&](auto&) { top = form.top(); }).Key(key::kEscape).Alt('c');
    form.ShowModal();
    EXPECT_THAT(screen, HasSubstr("Invalid response - try again")) << typed;
    EXPECT_THAT(screen, HasSubstr("Browse by date")) << typed;
    EXPECT_EQ(Tones(), "0/0") << typed;  // the short beep, no alarm
    EXPECT_EQ(top, 7) << typed;
  }
}

TEST_F(BrwsDateTest, AFourDigitYearFindsTheSameDay) {
  MakeLog(DatedLog());
  for (const char* typed : {"01/20/96", "01/20/1996", "01-20-1996", "01201996", "1996-01-20"}) {
    BrwsDate form(session());
    std::int32_t top = -1;
    AnswerDate(typed);
    term().Then([&](auto&) { top = form.top(); }).Key(key::kEscape).Alt('c');
    form.ShowModal();
    EXPECT_EQ(top, 7) << typed;
  }
}

TEST_F(BrwsDateTest, TheDateEntryShowsItsTextsAndCancelClosesTheBrowse) {
  MakeLog(DatedLog());
  BrwsDate form(session());
  std::string screen;
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Alt('c');
  form.ShowModal();
  for (const char* text :
       {"Browse Log File by Date", "Enter date to be found:", "Acceptable formats are:",
        "mm-dd-yy OR mm/dd/yy", "OR mmddyy (the year in 2 or 4 digits)", "OR yyyy-mm-dd", "Date",
        "Ok", "Cancel"})
    EXPECT_THAT(screen, HasSubstr(text));
  EXPECT_FALSE(form.visible());
  EXPECT_EQ(session().form_state, 0);
}

TEST_F(BrwsDateTest, KeysAtBothEndsGiveTheirMessages) {
  MakeLog(DatedLog());
  struct Step {
    int key;
    std::int32_t top;  // afterwards
    const char* message;
  };
  const std::int32_t end_top = kRecords - kPageRows + 1;
  const Step steps[] = {
      {key::kPageUp, 2, kBeginningMessage},  // from record 4: back to record 2
      {key::kUp, 2, kBeginningMessage},
      {key::kPageDown, 2 + kPageRows, nullptr},
      {key::kPageUp, 2, nullptr},
      {key::kEnd, end_top, nullptr},
      {key::kPageDown, end_top, kEndMessage},
      {key::kHome, 2, nullptr},
  };
  BrwsDate form(session());
  AnswerDate("01/15/96");
  std::vector<std::int32_t> tops;
  std::vector<std::string> screens;
  for (const Step& s : steps) {
    term().Key(s.key);
    // A message is on the screen until OK; the page changes after it.
    term().Then([&](auto& t) { screens.push_back(t.ScreenText()); });
    if (s.message) term().Key(key::kEnter);
    term().Then([&](auto&) { tops.push_back(form.top()); });
  }
  // Down on the last row of the last page, where End has put the selection.
  std::string selected;
  term().Key(key::kEnd).Then([&](auto&) {
    selected = form.list().List(form.list().list_index());
  });
  term().Then([](auto&) { platform::ClearToneLog(); }).Key(key::kDown);
  std::string end_screen;
  term().Then([&](auto& t) { end_screen = t.ScreenText(); }).Key(key::kEnter);
  term().Then([&](auto&) { tops.push_back(form.top()); });
  term().Key(key::kEscape).Alt('c');
  form.ShowModal();
  ASSERT_EQ(tops.size(), std::size(steps) + 1);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(tops[i], steps[i].top) << i;
    if (steps[i].message) {
      EXPECT_THAT(screens[i], HasSubstr(steps[i].message)) << i;
      EXPECT_THAT(screens[i], HasSubstr("Browse error")) << i;
    } else {
      EXPECT_THAT(screens[i], ::testing::Not(HasSubstr("You are at the"))) << i;
    }
  }
  EXPECT_THAT(end_screen, HasSubstr(kEndMessage));
  EXPECT_EQ(Tones(), "800/2 660/2");
  EXPECT_EQ(tops.back(), end_top);
  EXPECT_THAT(selected, HasSubstr("W76")) << "End selects the last contact";
}

TEST_F(BrwsDateTest, UpAndDownScrollByOneRecordAndRowsPastTheEndAreBlank) {
  MakeLog(DatedLog());
  BrwsDate form(session());
  std::vector<std::int32_t> tops;
  std::vector<std::string> rows;
  AnswerDate("06/15/01");  // MonthRecord(6, 2001) = 72: 7 records to the end
  term().Then([&](auto&) {
    tops.push_back(form.top());
    rows.push_back(form.list().List(6).substr(0, 4));
    rows.push_back(form.list().List(7));
  });
  term().Key(key::kUp).Then([&](auto&) {
    tops.push_back(form.top());
    rows.push_back(form.list().List(0).substr(0, 4));
  });
  for (int i = 0; i < kPageRows - 1; ++i) term().Key(key::kDown);
  term().Key(key::kDown).Then([&](auto& t) {  // the next record is beyond the end
    tops.push_back(form.top());
    rows.push_back(t.Shows(kEndMessage) ? "end" : "no message");
  });
  term().Key(key::kEnter).Key(key::kEscape).Alt('c');
  form.ShowModal();
  EXPECT_THAT(tops, ElementsAre(72, 71, 71));
  EXPECT_THAT(rows, ElementsAre("W76 ", " ", "W69 ", "end"));
}

TEST_F(BrwsDateTest, EscAsksForAnotherDate) {
  MakeLog(DatedLog());
  BrwsDate form(session());
  std::vector<std::int32_t> tops;
  std::string screen;
  AnswerDate("01/20/96");
  term().Then([&](auto&) { tops.push_back(form.top()); }).Key(key::kEscape);
  term().Then([&](auto& t) { screen = t.ScreenText(); });
  AnswerDate("");
  term().Then([&](auto&) { tops.push_back(form.top()); }).Key(key::kEscape).Alt('c');
  form.ShowModal();
  EXPECT_THAT(tops, ElementsAre(7, 2));
  EXPECT_THAT(screen, HasSubstr("Enter date to be found:"));
  EXPECT_THAT(screen, HasSubstr(kDateHelpLine));  // the whole key help line
  EXPECT_FALSE(form.visible());
}

TEST_F(BrwsDateTest, AltDTogglesTheMarkAndMovesDown) {
  MakeLog(DatedLog());
  BrwsDate form(session());
  std::vector<std::string> freq;
  std::vector<int> selected;
  AnswerDate("");
  term().Alt('d').Then([&](auto&) {
    freq.push_back(form.list().List(0).substr(28, 10));
    selected.push_back(form.list().list_index());
  });
  term().Key(key::kUp).Alt('d').Then([&](auto&) {
    freq.push_back(form.list().List(0).substr(28, 10));
    selected.push_back(form.list().list_index());
  });
  term().Key(key::kEscape).Alt('c');
  form.ShowModal();
  EXPECT_THAT(freq, ElementsAre(" >> DEL <<", "  14070.00"));
  EXPECT_THAT(selected, ElementsAre(1, 1));
  session().log.ReadRecord(2);
  EXPECT_EQ(logdata::GetByte(session().log.read_buffer(), logdata::field::DelMark), 0);
}

// The scroll bar stands right of the list: its up arrow on the list's first
// screen row, its down arrow on the last, the track between.
TEST_F(BrwsDateTest, TheScrollBarMovesThePageWhenClickedOrDragged) {
  MakeLog(DatedLog());
  const int column = kFormLeft + 1 + kScrollBounds.column;
  const int up_arrow = kFormTop + 1 + kScrollBounds.row;
  const int down_arrow = up_arrow + kScrollBounds.height - 1;
  const int track_top = up_arrow + 1, track_bottom = down_arrow - 1;
  const std::int32_t end_top = kRecords - kPageRows + 1;
  BrwsDate form(session());
  std::vector<std::int32_t> tops;
  std::vector<std::string> row0;
  auto snap = [&](auto&) {
    tops.push_back(form.top());
    row0.push_back(form.list().List(0).substr(0, 4));
  };
  AnswerDate("");
  // The thumb stands on track row (value - 1) * 15 / 77, rounded.
  term().Click(down_arrow, column).Then(snap);    // value 3: one record on
  term().Click(track_bottom, column).Then(snap);  // below the thumb: a page on, value 21
  term().Drag(track_top + 4, column, track_bottom, column).Then(snap);  // value 78: the last page
  // The value follows top: 61, and the up arrow makes it 60.
  term().Click(up_arrow, column).Then(snap);
  term().Drag(track_top + 11, column, track_top, column).Then(snap);  // to value 1
  term().Key(key::kDown).Then(snap).Key(key::kEscape).Alt('c');
  form.ShowModal();
  ASSERT_EQ(tops.size(), 6u);
  EXPECT_EQ(tops[0], 3);
  EXPECT_EQ(tops[1], 3 + kPageRows);
  EXPECT_EQ(tops[2], end_top);
  EXPECT_EQ(tops[3], end_top - 1);
  EXPECT_EQ(tops[4], 2);
  EXPECT_EQ(row0[4], "K1AA");
  EXPECT_EQ(tops[5], 2);  // the keys work on the list again
}

// An edit from the date browse writes the record back and, when the QSL
// bits changed, updates KESTO.QSL and QSL.IDX, by Enter as by a double click;
// a cancelled edit writes nothing.
TEST_F(BrwsDateTest, AnEditWritesTheRecordAndItsQslChangeReachesTheStatistics) {
  struct Case {
    const char* what;
    std::int16_t left;  // FormState the contact form leaves
    bool double_click;
    bool written;
  };
  const Case cases[] = {
      {"saved by Enter", session::form_state::kSave, false, true},
      {"saved by a double click", session::form_state::kSave, true, true},
      {"marked deleted", session::form_state::kEdit, false, true},
      {"cancelled in the save question", 0, false, false},
      {"left with Esc", session::form_state::kCancelled, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::HeadlessSession fresh_dir;
    MakeLog(DatedLog());
    const EditForm edit = [&](session::Session&) {
      logdata::LogRecord& r = session().log.current();
      logdata::SetByte(r, logdata::field::QSL, logdata::kQslHeWants | logdata::kQslYouWant);
      logdata::SetText(r, logdata::field::Cmnt, "edited");
      if (c.left == session::form_state::kEdit)
        logdata::SetByte(r, logdata::field::DelMark, logdata::kDelMarkDeleted);
      session().form_state = c.left;
    };
    const std::string before = ReadBytes("KESTO.DAT");
    BrwsDate form(session());
    form.set_editor(edit);
    std::string row;
    std::int16_t state_after = -1;
    fresh_dir.terminal().Type("01/15/96").Alt('o').Key(key::kDown);  // record 5
    if (c.double_click)
      fresh_dir.terminal().DoubleClick(kListScreenRow + 1, kListScreenColumn + 2);
    else
      fresh_dir.terminal().Key(key::kEnter);
    fresh_dir.terminal().Then([&](auto&) {
      row = form.list().List(1);
      state_after = session().form_state;
    });
    fresh_dir.terminal().Key(key::kEscape).Alt('c');
    session().form_state = 0;
    form.ShowModal();
    EXPECT_EQ(state_after, 0);  // FormState as before the edit
    session().log.Close();
    const std::string after = ReadBytes("KESTO.DAT");
    logbook::QslCounters counters = logbook::ReadQslCounters();
    index::IdxOpen("QSL.IDX", 0, 1);
    std::int32_t request = index::IdxFind("K1AD", 1);
    index::IdxClose(1);
    index::IdxClose(0);
    if (!c.written) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(counters[logbook::kQslRequested], 0);
      EXPECT_EQ(request, -1);
      EXPECT_THAT(row, ::testing::Not(HasSubstr("edited")));
      continue;
    }
    // Only record 5 changed: its QSL byte, its comment and perhaps its mark.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (i / 200 == 4) continue;
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    logdata::LogRecord stored;
    std::copy_n(after.begin() + 4 * 200, 200, stored.begin());
    EXPECT_EQ(logdata::GetByte(stored, logdata::field::QSL), 3);
    EXPECT_EQ(logdata::GetText(stored, logdata::field::Cmnt), "edited");
    EXPECT_EQ(counters[logbook::kQslRequested], 1);
    EXPECT_EQ(counters[logbook::kQslAwaited], 1);
    EXPECT_EQ(request, 5);
    EXPECT_THAT(row, HasSubstr("edited"));
    EXPECT_EQ(row.find(" >> DEL <<") != std::string::npos, c.left == session::form_state::kEdit);
  }
}

TEST_F(BrwsDateTest, ALogWithoutContactsShowsBlankRowsAndNeverTheControlRecord) {
  MakeLog({});
  BrwsDate form(session());
  std::vector<std::string> rows;
  AnswerDate("01/15/96");
  term().Then([&](auto&) { rows.push_back(form.list().List(0)); }).Alt('d').Key(key::kEnd);
  term().Then([&](auto&) {
    rows.push_back(form.list().List(0));
    rows.push_back(std::to_string(form.top()));
  });
  for (int i = 0; i < kPageRows; ++i) term().Key(key::kDown);
  term().Key(key::kEnter).Key(key::kEscape).Alt('c');
  const std::string before = ReadBytes("KESTO.DAT");
  form.ShowModal();
  EXPECT_THAT(rows, ElementsAre(" ", " ", "2"));
  EXPECT_EQ(ReadBytes("KESTO.DAT"), before);
  EXPECT_EQ(Tones(), "800/2 660/2");  // Down on the last row: the end
}

// The same through the contact form itself: Tab to its QSL box, H sets "He
// wants", Done and Save. Enter and a double click leave the same files.
TEST_F(BrwsDateTest, AQslChangeInTheContactFormUpdatesTheStatisticsByEnterAsByDoubleClick) {
  std::vector<std::string> qsl_files;
  for (bool double_click : {false, true}) {
    SCOPED_TRACE(double_click ? "double click" : "Enter");
    platform::HeadlessSession fresh_dir;
    MakeLog(DatedLog());
    platform::HeadlessTerminal& t = fresh_dir.terminal();
    BrwsDate form(session());
    std::string shown;
    t.Type("01/15/96").Alt('o').Key(key::kDown);  // record 5
    if (double_click)
      t.DoubleClick(kListScreenRow + 1, kListScreenColumn + 2);
    else
      t.Key(key::kEnter);
    for (int i = 0; i < 10; ++i) t.Key(key::kTab);  // from the call sign to the QSL box
    t.Type("h").Then([&](auto& term) { shown = term.ScreenText(); });
    t.Alt('d').Alt('s').Key(key::kEscape).Alt('c');
    form.ShowModal();
    EXPECT_EQ(t.pending_steps(), 0u);
    EXPECT_THAT(shown, HasSubstr("He wants"));
    index::IdxClose(0);
    session().log.Close();
    const std::string log = ReadBytes("KESTO.DAT");
    ASSERT_EQ(log.size(), (kRecords)*200u);
    EXPECT_EQ(static_cast<std::uint8_t>(log[4 * 200 + 199]), logdata::kQslHeWants);
    logbook::QslCounters counters = logbook::ReadQslCounters();
    EXPECT_EQ(counters[logbook::kQslRequested], 1);
    EXPECT_EQ(counters[logbook::kQslAwaited], 0);
    index::IdxOpen("QSL.IDX", 0, 1);
    EXPECT_EQ(index::IdxFind("K1AD", 1), 5);
    index::IdxClose(1);
    qsl_files.push_back(ReadBytes("KESTO.QSL") + ReadBytes("QSL.IDX"));
  }
  EXPECT_EQ(qsl_files[0], qsl_files[1]);
}

}  // namespace
}  // namespace kesto::browse::testing
