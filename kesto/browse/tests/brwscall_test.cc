// The browse by call: paging and its boundary messages, the typed search and
// its title, Alt+D, equal calls, a short log, the command-line start.
#include "kesto/browse/brwscall.h"

#include <gmock/gmock.h>

#include "kesto/browse/tests/browse_fixture.h"
#include "tests/support/screen_file.h"

namespace kesto::browse::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Collects the keys of the loaded page in row order, not of the whole log, so on a log longer than
// a page a test has to move to the rows it wants first.
std::vector<std::string> Calls(const IndexBrowse& form) {
  std::vector<std::string> v;
  for (const IndexEntry& e : form.rows()) v.push_back(e.key);
  return v;
}

// The first call of the page and the number of rows.
std::string PageStart(const IndexBrowse& form) {
  // The empty case must come first, because front() on an empty vector is undefined. A page
  // holding K034 to K039 gives "K034 x6", so a single string checks both where the page starts and
  // how full it is.
  return form.rows().empty() ? ""
                             : form.rows().front().key + " x" + std::to_string(form.rows().size());
}

class BrwsCallTest : public BrowseTest {};

TEST_F(BrwsCallTest, OpensOnTheFirstCallWithRowTextsAndHelpLine) {
  std::vector<Contact> log = NumberedCalls(3);
  // Replaces K001, so record 3 now sorts ahead of K000 and K002 and becomes the top row. The
  // blanks around the frequency check that the row trims it and sets it flush right.
  log[1] = {"DL1ABC", "Hans",      "Berlin", "123195",
            "2359",   " 14070.5 ", 2,        "first contact ever made"};
  MakeLog(log);
  BrwsCall form(session());
  std::string title, row1, help;
  // Steps are queued before ShowModal, which blocks until the form closes. The lambda therefore
  // runs later, with the form on the screen, and may fill the locals by reference because they
  // outlive that call.
  term().Then([&](auto& t) {
    title = TitleRow();
    row1 = t.Row(kListScreenRow).substr(kListScreenColumn, 74);
    help = t.Row(kFormTop + 1 + kHelpBounds.row);
  });
  term().Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(title, HasSubstr("Browse Log File by Call"));
  EXPECT_EQ(row1, "DL1ABC       12/31/95 23:59    14070.5 CW      first contact ever made    ");
  EXPECT_THAT(help, HasSubstr(kBrowseHelpLine));
  EXPECT_THAT(Calls(form), ElementsAre("DL1ABC", "K000", "K002"));
  EXPECT_EQ(session().form_state, 0);
}

TEST_F(BrwsCallTest, BoundaryKeysGiveTheMessageAndLeaveThePage) {
  MakeLog(NumberedCalls(40));
  struct Case {
    const char* what;
    std::vector<int> setup;  // keys that reach the place
    int key;
    const char* message;
  };
  const Case cases[] = {
      {"Up on row 0 of the first page", {}, key::kUp, kBeginningMessage},
      {"PgUp on the first page", {}, key::kPageUp, kBeginningMessage},
      {"Down on the last row of the last page", {key::kEnd}, key::kDown, kEndMessage},
      {"PgDn on the last page", {key::kEnd}, key::kPageDown, kEndMessage},
  };
  // Each case gets a fresh form and an emptied tone log, so neither the page nor the tones of one
  // case can reach the next.
  for (const Case& c : cases) {
    platform::ClearToneLog();
    BrwsCall form(session());
    std::string before, after, screen;
    for (int k : c.setup) term().Key(k);
    if (c.key == key::kDown) {
      // End has selected the last row of the page.
      term().Then([&](auto&) {
        before = PageStart(form);
        platform::ClearToneLog();
      });
      // Sent only after the step above has noted the page and emptied the tone log, so the tones
      // checked below come from this Down alone.
      term().Key(c.key);
    } else {
      term().Then([&](auto&) { before = PageStart(form); }).Key(c.key);
    }
    // The order matters: the screen is read while the message is still up, Enter dismisses it, and
    // only then is the page read again. Escape then closes the browse itself.
    term()
        .Then([&](auto& t) { screen = t.ScreenText(); })
        .Key(key::kEnter)
        .Then([&](auto&) { after = PageStart(form); })
        .Key(key::kEscape);
    form.ShowModal();
    EXPECT_THAT(screen, HasSubstr(c.message)) << c.what;
    EXPECT_THAT(screen, HasSubstr("Browse error")) << c.what;
    EXPECT_EQ(Tones(), "800/2 660/2") << c.what;
    EXPECT_EQ(before, after) << c.what;
  }
}

// A page holds 18 rows and a page step moves 17, so the old last row becomes the new first: K000
// to K017, then K017 to K034, then K034 with the 6 calls left. End does not stop at such a short
// page but fills it: 39 - 17 gives K022.
TEST_F(BrwsCallTest, PagingStepsOneRowLessThanAPageAndComesBack) {
  MakeLog(NumberedCalls(40));
  BrwsCall form(session());
  std::vector<std::string> pages;
  auto snap = [&](auto&) { pages.push_back(PageStart(form)); };
  term().Then(snap).Key(key::kPageDown).Then(snap).Key(key::kPageUp).Then(snap);
  term().Key(key::kPageDown).Key(key::kPageDown).Then(snap).Key(key::kEnd).Then(snap);
  term().Key(key::kHome).Then(snap).Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(pages,
              ElementsAre("K000 x18", "K017 x18", "K000 x18", "K034 x6", "K022 x18", "K000 x18"));
}

TEST_F(BrwsCallTest, UpAndDownScrollOneRowAtThePageEdges) {
  MakeLog(NumberedCalls(40));
  BrwsCall form(session());
  std::vector<std::string> pages;
  std::vector<int> selected;
  auto snap = [&](auto&) {
    pages.push_back(PageStart(form) + " " + form.rows().back().key);
    selected.push_back(form.list().list_index());
  };
  // Seventeen Downs only move the selection from row 0 to row 17. The two that follow scroll the
  // page to K001 and K002 while the selection stays on row 17.
  for (int i = 0; i < kPageRows - 1; ++i) term().Key(key::kDown);
  term().Then(snap).Key(key::kDown).Then(snap).Key(key::kDown).Then(snap);
  // The way back mirrors this: 17 Ups bring the selection to row 0 with the page still at K002,
  // and only the next one scrolls to K001.
  for (int i = 0; i < kPageRows - 1; ++i) term().Key(key::kUp);
  term().Then(snap).Key(key::kUp).Then(snap).Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(pages, ElementsAre("K000 x18 K017", "K001 x18 K018", "K002 x18 K019", "K002 x18 K019",
                                 "K001 x18 K018"));
  EXPECT_THAT(selected, ElementsAre(17, 17, 17, 0, 0));
}

TEST_F(BrwsCallTest, TheMouseWheelScrollsThreeRowsANotch) {
  MakeLog(NumberedCalls(40));
  BrwsCall form(session());
  std::vector<std::string> seen;
  auto snap = [&](auto&) {
    seen.push_back(PageStart(form) + " row " + std::to_string(form.list().list_index()));
  };
  // Down two notches: six rows; then to the page's foot, where a notch
  // scrolls the page by three; up a notch: three rows back.
  term().Wheel(10, 20, 2).Then(snap);
  // Four notches make 12 rows: 11 take the selection from row 6 to row 17 and the twelfth scrolls
  // the page to K001. The notch up then moves only the selection, 17 - 3 = 14.
  term().Wheel(10, 20, 4).Then(snap).Wheel(10, 20, -1).Then(snap).Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(seen, ElementsAre("K000 x18 row 6", "K001 x18 row 17", "K001 x18 row 14"));
}

TEST_F(BrwsCallTest, TypedSearchMovesThePageAndShowsTheTextInTheTitle) {
  std::vector<Contact> log = NumberedCalls(30);
  // In index order these are VE3ABC, W1, W1AA, W1AW, W1ZZ, W2XY. The page starts at the first call
  // not below the typed text, so "W1A" finds W1AA, and "W1B", which no call begins with, finds
  // W1ZZ.
  for (const char* c : {"W1AW", "W1ZZ", "W1AA", "W2XY", "VE3ABC", "W1"}) log.push_back({c});
  MakeLog(log);
  BrwsCall form(session());
  std::vector<std::string> titles, tops;
  auto snap = [&](auto&) {
    titles.push_back(form.caption());
    tops.push_back(form.rows().front().key);
  };
  term().Type("w").Then(snap).Type("1").Then(snap).Type("a").Then(snap);
  // Backspace searches again with the shortened text, so the page goes back up to W1. Down ends
  // the search: the title loses the text, but the page stays where the search left it.
  term().Key(key::kBackspace).Then(snap).Type("b").Then(snap).Key(key::kDown).Then(snap);
  term().Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(tops, ElementsAre("W1", "W1", "W1AA", "W1", "W1ZZ", "W1ZZ"));
  const std::string title = "Browse Log File by Call";
  const std::string gap(30, ' ');
  EXPECT_THAT(titles, ElementsAre(title + gap + "W", title + gap + "W1", title + gap + "W1A",
                                  title + gap + "W1", title + gap + "W1B", title));
}

TEST_F(BrwsCallTest, SearchBeyondEveryCallStartsAfterTheOldBottomOrAtTheLast) {
  MakeLog(NumberedCalls(40));
  {
    BrwsCall form(session());  // the first page did not reach the end
    std::string top;
    // No call reaches Z, so the page starts after the old bottom row: K000 to K017 was shown,
    // hence K018.
    term().Type("Z").Then([&](auto&) { top = PageStart(form); }).Key(key::kEscape);
    form.ShowModal();
    EXPECT_EQ(top, "K018 x18");
  }
  {
    BrwsCall form(session());  // the End page reached it
    std::string top;
    // After End the last call is already on the page and nothing follows it, so the search settles
    // on K039 alone.
    term().Key(key::kEnd).Type("Z").Then([&](auto&) { top = PageStart(form); }).Key(key::kEscape);
    form.ShowModal();
    EXPECT_EQ(top, "K039 x1");
  }
}

TEST_F(BrwsCallTest, AltDTogglesTheDeleteMarkAndMovesDown) {
  std::vector<Contact> log = NumberedCalls(3);
  log[0].del_mark = logdata::kDelMarkUndeleted;  // 32 counts as live
  log[0].freq = "7025.5";
  MakeLog(log);
  BrwsCall form(session());
  std::vector<std::string> freq_column;
  std::vector<int> selected;
  auto snap = [&](auto&) {
    // Columns 28 to 37 of a row hold the frequency, and the delete mark takes its place at the
    // same width of 10.
    freq_column.push_back(form.list().List(0).substr(28, 10));
    selected.push_back(form.list().list_index());
  };
  // Alt+D moves the selection down after marking, so Up is needed to get back to the same contact
  // before the second Alt+D can clear the mark.
  term().Then(snap).Alt('d').Then(snap).Key(key::kUp).Alt('d').Then(snap).Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(freq_column, ElementsAre("    7025.5", " >> DEL <<", "    7025.5"));
  EXPECT_THAT(selected, ElementsAre(0, 1, 1));
  // K000 is record 2, the first contact in the file. Its mark began as 32 and ends as 0, so
  // clearing a mark stores 0 and does not restore the earlier value.
  session().log.ReadRecord(2);
  EXPECT_EQ(logdata::GetByte(session().log.read_buffer(), logdata::field::DelMark), 0);
}

TEST_F(BrwsCallTest, AltDOnTheLastRowScrollsLikeDown) {
  MakeLog(NumberedCalls(20));
  BrwsCall form(session());
  std::string page;
  int selected = -1;
  // Brings the selection to K017 on row 17 without scrolling. Alt+D then marks K017 and scrolls by
  // one, which leaves it on row 16, the row checked at the end.
  for (int i = 0; i < kPageRows - 1; ++i) term().Key(key::kDown);
  term().Alt('d').Then([&](auto&) {
    page = PageStart(form);
    selected = form.list().list_index();
  });
  term().Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(page, "K001 x18");
  EXPECT_EQ(selected, kPageRows - 1);
  EXPECT_EQ(form.list().List(kPageRows - 2).substr(28, 10), " >> DEL <<");
}

TEST_F(BrwsCallTest, EqualCallsStandMostRecentFirstAndSteppingKeepsThem) {
  std::vector<Contact> log = NumberedCalls(kPageRows);
  for (int i = 0; i < 4; ++i) log.push_back({"K017"});  // records 20..23
  MakeLog(log);
  BrwsCall form(session());
  std::vector<std::int32_t> first_pass, back_pass;
  // The 22 entries need 21 Downs to reach the last one: 17 move the selection and 4 scroll. Equal
  // keys make this the risky stretch, as a step that went by the call alone could skip or repeat a
  // K017.
  for (int i = 0; i < kPageRows - 1 + 4; ++i) term().Key(key::kDown);
  term().Then([&](auto&) {
    for (const IndexEntry& e : form.rows()) first_pass.push_back(e.record);
  });
  for (int i = 0; i < kPageRows - 1 + 4; ++i) term().Key(key::kUp);
  term().Then([&](auto&) {
    for (const IndexEntry& e : form.rows()) back_pass.push_back(e.record);
  });
  term().Key(key::kEscape);
  form.ShowModal();
  // The page after stepping down 4 rows: K004..K016, then K017 x5 newest first.
  ASSERT_EQ(first_pass.size(), 18u);
  EXPECT_THAT(std::vector<std::int32_t>(first_pass.end() - 5, first_pass.end()),
              ElementsAre(23, 22, 21, 20, 19));
  EXPECT_EQ(back_pass.front(), 2);
  EXPECT_EQ(back_pass.back(), 23);  // the newest K017 again, the others scrolled away
}

TEST_F(BrwsCallTest, AShortLogEndsOnAPageFromTheFirstEntry) {
  MakeLog(NumberedCalls(5));
  BrwsCall form(session());
  std::string page;
  // With fewer contacts than rows, End has no full page to show and must start at the first entry
  // instead of before it.
  term().Key(key::kEnd).Then([&](auto&) { page = PageStart(form); }).Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(page, "K000 x5");
}

TEST_F(BrwsCallTest, CommandLineStartOpensAtTheCallAndLeavesFormState0) {
  std::vector<Contact> log = NumberedCalls(5);
  for (const char* c : {"DL1ABD", "DL1ABA", "G4XYZ"}) log.push_back({c});
  MakeLog(log);
  // The form takes its start call from the current record, so this must be set before it opens.
  // The blanks and small letters check that the call is trimmed and put in capitals.
  logdata::SetText(session().log.current(), logdata::field::Call, " dl1abc ");
  session().form_state = session::form_state::kCommandLineBrowse;
  BrwsCall form(session());
  std::string page, title;
  int state = -1;
  term().Then([&](auto&) {
    page = PageStart(form);
    title = TitleRow();
    state = session().form_state;
  });
  term().Key(key::kEscape);
  form.ShowModal();
  // DL1ABC is not in the log, so the page starts at the next call, DL1ABD. Seven of the 8 contacts
  // follow from there; only DL1ABA sorts before it.
  EXPECT_EQ(page, "DL1ABD x7");
  EXPECT_THAT(title, HasSubstr("Browse Log File by Call" + std::string(30, ' ') + "DL1ABC"));
  EXPECT_EQ(state, 0);
  EXPECT_TRUE(form.search_text().empty());
}

TEST_F(BrwsCallTest, AClickSelectsARowAndADoubleClickViewsIt) {
  MakeLog(NumberedCalls(5));
  std::vector<std::string> viewed;
  // Stands in for the contact form, so a view needs no further keys. It notes which record was
  // loaded and leaves the state of a cancelled edit.
  const EditForm edit = [&](session::Session&) {
    viewed.push_back(logdata::GetText(session().log.current(), logdata::field::Call));
    session().form_state = session::form_state::kCancelled;
  };
  BrwsCall form(session());
  form.set_editor(edit);
  int selected = -1;
  term()
      .Click(kListScreenRow + 3, kListScreenColumn + 5)
      .Then([&](auto&) { selected = form.list().list_index(); })
      .DoubleClick(kListScreenRow + 1, kListScreenColumn + 5)
      .Key(key::kEnter)
      .Key(' ')
      .Key(key::kEscape);
  form.ShowModal();
  EXPECT_EQ(selected, 3);
  // The double click, Enter and the space bar each view the selected row, and the selection stays
  // on row 1 after each view.
  EXPECT_THAT(viewed, ElementsAre("K001", "K001", "K001"));
}

TEST_F(BrwsCallTest, WithEndMarkersTheMarkersAndOtherFamiliesStayOut) {
  std::vector<Contact> log = {{"K1ABC", "Ann", "Boston"}, {"G3XYZ", "Bob", "Leeds"}};
  MakeLog(log, IndexKind::kMaintenance);
  BrwsCall form(session());
  std::vector<std::string> calls;
  // End is the harder place to keep clean, because the page is filled backwards from the end of
  // the calls, where a marker or a key of another kind could slip in.
  term().Key(key::kEnd).Then([&](auto&) { calls = Calls(form); }).Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(calls, ElementsAre("G3XYZ", "K1ABC"));
}

TEST_F(BrwsCallTest, WithoutEndMarkersTheFirstCallIsNotSkipped) {
  std::vector<Contact> log = {{"K1ABC", "Ann", "Boston"}, {"G3XYZ", "Bob", "Leeds"}};
  MakeLog(log, IndexKind::kAddForm);
  BrwsCall form(session());
  std::vector<std::string> calls;
  term().Then([&](auto&) { calls = Calls(form); }).Key(key::kUp).Key(key::kEnter).Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(calls, ElementsAre("G3XYZ", "K1ABC"));
  EXPECT_EQ(Tones(), "800/2 660/2");  // Up on it: the beginning
}

// An index entry left over from a longer log names a record past the end of
// KESTO.DAT: its row is empty, and viewing or Alt+D on it writes nothing.
TEST_F(BrwsCallTest, AnEntryPastTheEndOfTheLogShowsAnEmptyRowAndIsNeverWritten) {
  MakeLog(NumberedCalls(3));
  // K001A sorts between K001 and K002, so the stray entry lands on row 2, which the two Downs
  // below select.
  ASSERT_EQ(index::IdxAdd("K001A", 5000, 0), 1);
  bool viewed = false;
  const EditForm edit = [&](session::Session&) {
    viewed = true;
    // Leaves the state of a saved edit, so if the editor were called at all, a write would be
    // asked for and the checks below would show it.
    session().form_state = session::form_state::kSave;
  };
  const std::int32_t records = session().log.RecordCount();
  BrwsCall form(session());
  form.set_editor(edit);
  std::vector<std::string> rows;
  term().Key(key::kDown).Key(key::kDown).Then([&](auto&) {
    for (int i = 0; i < 4; ++i) rows.push_back(form.list().List(i).substr(0, 5));
  });
  term().Key(key::kEnter).Alt('d').Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(rows, ElementsAre("K000 ", "K001 ", "     ", "K002 "));
  EXPECT_FALSE(viewed);
  // Writing record 5000 would lengthen the file, so an unchanged count shows that neither Enter
  // nor Alt+D wrote there.
  EXPECT_EQ(session().log.RecordCount(), records);
}

// The whole call browse on a short log, one contact deleted.
TEST_F(BrwsCallTest, WholeScreen) {
  std::vector<Contact> log = NumberedCalls(4);
  log[1] = {"DL1ABC", "Hans", "Berlin", "123195", "2359", "14070.5", 2, "first contact ever made"};
  log[2].del_mark = 255;
  MakeLog(log);
  BrwsCall form(session());
  std::string screen;
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  form.ShowModal();
  // Compares the whole screen with a stored text, so a change to the layout, the help line or the
  // sample contacts needs that text changed too.
  EXPECT_TRUE(test_support::ScreenMatchesFile(screen, "kesto/browse/tests/screens/brwscall.txt"));
}

}  // namespace
}  // namespace kesto::browse::testing
