// The browses by name and by QTH: their family boundaries with and without
// the end markers, the row texts, the typed search with its 8-character
// limit, the short page that grows, PgUp by a whole page, the keys that view,
// and the click that keeps the key selection.
#include "kesto/browse/brwsname.h"

#include <gmock/gmock.h>

#include "kesto/browse/brwsqth.h"
#include "kesto/browse/tests/browse_fixture.h"

namespace kesto::browse::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::vector<std::int32_t> Records(const IndexBrowse& form) {
  std::vector<std::int32_t> v;
  for (const IndexEntry& e : form.rows()) v.push_back(e.record);
  return v;
}

std::string Top(const IndexBrowse& form) {
  return form.rows().empty() ? "" : form.rows().front().key;
}

// Records 2 to 9; record 9 has neither name nor QTH and so only a call key.
std::vector<Contact> Stations() {
  return {
      {"K1ABC", "Ann", "Boston"},   {"G3XYZ", "Bob", "Leeds"},
      {"DL1ABC", "Hans", "Berlin"}, {"W1AW", "Joe", "Newington"},
      {"JA1XYZ", "Jon", "Tokyo"},   {"K2AAA", "Joanna", "Albany"},
      {"VK2XX", "Zed", "Sydney"},   {"N0XYZ"},
  };
}

// Names (numbered) in record order: NAME00 is record 2.
std::vector<Contact> NumberedNames(int n) {
  std::vector<Contact> v;
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Name%02d", i);
    v.push_back({"K" + std::to_string(100 + i), name, "Town"});
  }
  return v;
}

class BrwsNameTest : public BrowseTest {};

// The families stand apart whether or not a maintenance run wrote the end
// markers: no page shows a marker, a key of another family, or skips a
// family's first entry; a page stops at the family's last entry and stepping
// on from it gives the end message.
TEST_F(BrwsNameTest, FamiliesHoldWithAndWithoutEndMarkers) {
  for (IndexKind kind : {IndexKind::kAddForm, IndexKind::kMaintenance}) {
    const char* what = kind == IndexKind::kAddForm ? "no markers" : "markers";
    SCOPED_TRACE(what);
    {
      // A fresh directory per index kind.
      platform::HeadlessSession fresh_dir;
      MakeLog(Stations(), kind);
      struct Case {
        std::function<std::unique_ptr<IndexBrowse>()> make;
        std::vector<std::int32_t> rows;
      };
      const Case cases[] = {
          {[this] { return std::make_unique<BrwsName>(session()); }, {2, 3, 4, 7, 5, 6, 8}},
          {[this] { return std::make_unique<BrwsQth>(session()); }, {7, 4, 2, 3, 5, 8, 6}},
      };
      for (const Case& c : cases) {
        platform::ClearToneLog();
        std::unique_ptr<IndexBrowse> form = c.make();
        std::vector<std::int32_t> home, end, after_down;
        platform::HeadlessTerminal& t = fresh_dir.terminal();
        t.Then([&](auto&) { home = Records(*form); }).Key(key::kEnd);
        t.Then([&](auto&) { end = Records(*form); });
        for (std::size_t i = 0; i < c.rows.size(); ++i) t.Key(key::kDown);
        t.Key(key::kEnter).Then([&](auto&) { after_down = Records(*form); }).Key(key::kEscape);
        form->ShowModal();
        EXPECT_THAT(home, ElementsAreArray(c.rows)) << form->name();
        EXPECT_THAT(end, ElementsAreArray(c.rows)) << form->name();
        EXPECT_THAT(after_down, ElementsAreArray(c.rows)) << form->name();
        EXPECT_EQ(Tones(), "800/2 660/2") << form->name();
      }
      index::IdxClose(0);
      session().log.Close();
    }
  }
}

TEST_F(BrwsNameTest, AnIndexWithoutNamesOrPlacesShowsAnEmptyPage) {
  MakeLog(NumberedCalls(5));  // call keys only, as setup makes the index
  for (bool by_name : {true, false}) {
    platform::ClearToneLog();
    std::unique_ptr<IndexBrowse> form;
    if (by_name)
      form = std::make_unique<BrwsName>(session());
    else
      form = std::make_unique<BrwsQth>(session());
    std::size_t rows = 99;
    term().Key(key::kDown).Key(key::kEnter).Key(key::kUp).Key(key::kEnter);
    term().Key(key::kEnd).Key(key::kPageDown).Key(key::kEnter).Type("k").Key(key::kEnter);
    term().Then([&](auto&) { rows = form->rows().size(); }).Key(key::kEscape);
    form->ShowModal();
    EXPECT_EQ(rows, 0u) << form->name();
    EXPECT_EQ(Tones(), "800/2 660/2 800/2 660/2 800/2 660/2") << form->name();
  }
}

TEST_F(BrwsNameTest, RowTextsCarryTheNameOrThePlace) {
  std::vector<Contact> log = {{"DL1ABC", "Hans", "Berlin-Charlottenburg", "123195", "2359",
                               "14070.5", 2, "first contact ever made"}};
  MakeLog(log);
  std::string name_row, qth_row;
  {
    BrwsName form(session());
    term().Then([&](auto&) { name_row = form.list().List(0); }).Key(key::kEscape);
    form.ShowModal();
  }
  {
    BrwsQth form(session());
    term().Then([&](auto&) { qth_row = form.list().List(0); }).Key(key::kEscape);
    form.ShowModal();
  }
  // Both stop at 74 columns, one before the scroll bar, as the call rows do.
  const std::string front = "DL1ABC       12/31/95 23:59    14070.5 CW      ";
  EXPECT_EQ(name_row, front + "Hans      " + "  " + "first contact e");
  EXPECT_EQ(qth_row, front + "Berlin-Charlottenburg" + std::string(6, ' '));
}

TEST_F(BrwsNameTest, RowsLeaveAColumnBeforeTheScrollBar) {
  std::vector<Contact> log = {{"DL1ABC", "Hans", "Berlin Charlottenburg Wilmersdorf Spandau",
                               "123195", "2359", "14070.5", 2, "first contact ever made and more"}};
  MakeLog(log);
  // Screen row 3 is the list's first row; the list starts at column 2, the
  // scroll bar stands at column 77: column 76 stays blank.
  char name_cell = 0, qth_cell = 0;
  {
    BrwsName form(session());
    term().Then([&](auto& t) { name_cell = t.Row(3)[76]; }).Key(key::kEscape);
    form.ShowModal();
  }
  {
    BrwsQth form(session());
    term().Then([&](auto& t) { qth_cell = t.Row(3)[76]; }).Key(key::kEscape);
    form.ShowModal();
  }
  EXPECT_EQ(name_cell, ' ');
  EXPECT_EQ(qth_cell, ' ');
}

TEST_F(BrwsNameTest, TypedSearchFindsTheFirstNameWithThePrefixAndRefusesANinthCharacter) {
  MakeLog(Stations());
  BrwsName form(session());
  std::vector<std::string> tops, titles;
  auto snap = [&](auto&) {
    tops.push_back(Top(form));
    titles.push_back(form.caption());
  };
  term().Type("j").Then(snap).Type("o").Then(snap).Type("e").Then(snap);
  term().Key(key::kBackspace).Type("x").Then(snap);  // JOX: none, the next greater name
  term().Key(key::kHome).Then(snap);
  term().Type("abcdefgh").Then(snap).Then([](auto&) { platform::ClearToneLog(); });
  term().Type("i").Then(snap).Key(key::kEscape);
  form.ShowModal();
  const std::string title = "Browse Log File by Name";
  const std::string gap(30, ' ');
  EXPECT_THAT(tops, ElementsAre("!JOANNA", "!JOANNA", "!JOE", "!ZED", "!ANN", "!ANN", "!ANN"));
  EXPECT_THAT(titles, ElementsAre(title + gap + "J", title + gap + "JO", title + gap + "JOE",
                                  title + gap + "JOX", title, title + gap + "ABCDEFGH",
                                  title + gap + "ABCDEFGH"));
  EXPECT_EQ(Tones(), "800/2 600/2");
  EXPECT_EQ(form.search_text(), "");  // Esc cleared it
}

TEST_F(BrwsNameTest, UpGrowsAShortPageAndPgUpStepsAWholePage) {
  MakeLog(NumberedNames(40));
  BrwsName form(session());
  std::vector<std::string> pages;
  auto snap = [&](auto&) {
    pages.push_back(Top(form) + " x" + std::to_string(form.rows().size()));
  };
  term().Type("name35").Then(snap).Key(key::kUp).Then(snap);
  for (int i = 0; i < 12; ++i) term().Key(key::kUp);
  term().Then(snap).Key(key::kUp).Then(snap);  // full now: the last row goes
  term().Key(key::kEnd).Then(snap).Key(key::kPageUp).Then(snap).Key(key::kPageDown).Then(snap);
  term().Key(key::kEscape);
  form.ShowModal();
  EXPECT_THAT(pages, ElementsAre("!NAME35 x5", "!NAME34 x6", "!NAME22 x18", "!NAME21 x18",
                                 "!NAME22 x18", "!NAME04 x18", "!NAME21 x18"));
}

TEST_F(BrwsNameTest, SpaceViewsByNameButIsASearchCharacterByQth) {
  std::vector<Contact> log = Stations();
  log.push_back({"W2XYZ", "Walt", "New York"});  // record 10
  MakeLog(log);
  std::vector<std::string> viewed;
  const EditForm edit = [&](session::Session&) {
    viewed.push_back(logdata::GetText(session().log.current(), logdata::field::Call));
    session().form_state = session::form_state::kCancelled;
  };
  {
    BrwsName form(session());
    form.set_editor(edit);
    term().Key(' ').Key(key::kDown).Key(key::kEnter).Key(key::kEscape);
    form.ShowModal();
  }
  std::string top, title;
  {
    BrwsQth form(session());
    form.set_editor(edit);
    term().Type("new ").Then([&](auto&) {
      top = Top(form);
      title = form.caption();
    });
    term().Key(key::kEnter).Key(key::kEscape);
    form.ShowModal();
  }
  EXPECT_THAT(viewed, ElementsAre("K1ABC", "G3XYZ", "W2XYZ"));
  EXPECT_EQ(top, "#NEW YORK");
  EXPECT_EQ(title, "Browse Log File by QTH" + std::string(30, ' ') + "NEW ");
}

TEST_F(BrwsNameTest, AClickKeepsTheKeySelectionAndADoubleClickViewsTheRow) {
  MakeLog(Stations());
  std::vector<std::string> viewed;
  const EditForm edit = [&](session::Session&) {
    viewed.push_back(logdata::GetText(session().log.current(), logdata::field::Name));
    session().form_state = session::form_state::kCancelled;
  };
  for (bool by_name : {true, false}) {
    std::unique_ptr<IndexBrowse> form;
    if (by_name)
      form = std::make_unique<BrwsName>(session());
    else
      form = std::make_unique<BrwsQth>(session());
    form->set_editor(edit);
    int after_click = -1, after_double = -1;
    term().Key(key::kDown).Key(key::kDown).Click(kListScreenRow + 5, kListScreenColumn + 3);
    term().Then([&](auto&) { after_click = form->list().list_index(); });
    term().DoubleClick(kListScreenRow + 4, kListScreenColumn + 3);
    term().Then([&](auto&) { after_double = form->list().list_index(); }).Key(key::kEscape);
    form->ShowModal();
    EXPECT_EQ(after_click, 2) << form->name();
    EXPECT_EQ(after_double, 4) << form->name();
  }
  // Row 4 by name is Joe, by QTH Newington (Joe's too).
  EXPECT_THAT(viewed, ElementsAre("Joe", "Joe"));
}

}  // namespace
}  // namespace kesto::browse::testing
