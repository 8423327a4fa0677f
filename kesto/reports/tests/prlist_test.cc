// The definition editor end to end: the file choice, a new definition built
// line by line, saved and run; a file in capitals; new and deleted lines;
// the sort-field rule.
#include "kesto/reports/prlist.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kesto/reports/definition_line_text.h"
#include "kesto/reports/prfiles.h"
#include "kesto/reports/prgenit.h"
#include "kesto/reports/tests/reports_fixture.h"
#include "tests/support/screen_text.h"
#include "platform/files/file_names.h"
#include "platform/terminal/input_event.h"
#include "platform/forms/list_box.h"
#include "platform/devices/sound.h"

namespace kesto::reports {
namespace {

namespace key = platform::key;
using ::testing::HasSubstr;

// A definition with every key in capitals and three lines: the call, sorted first with a condition
// on W1, the date, and line code 51 with a literal. The tests below expect these codes in the list
// as [H1] for 51 and [EQ] for operator 3.
const std::string kCapitals =
    "TITLE=Contest log\r\nHEADINGS=Y\r\nBORDER=N\r\nHORIZONTAL=N\r\nVERTICAL=N\r\nPAGE=N\r\n"
    "MARGIN=2\r\nFF=N\r\nCPI=12\r\n"
    "LINE=1\r\nFIELD=1\r\nLEN=8\r\nSORT=1\r\nOP=3\r\nVALUE=W1\r\n"
    "LINE=1\r\nFIELD=6\r\nLEN=8\r\nSORT=0\r\nOP=0\r\nVALUE=\r\n"
    "LINE=51\r\nFIELD=12\r\nLEN=6\r\nSORT=0\r\nOP=0\r\nVALUE=CCCCCC\r\n";

// Drives the editor by a script queued beforehand. The editor first opens the file choice, so each
// script begins with a key for Prfiles and only then reaches the list.
class PrlistTest : public testing::ReportsFixture {
 protected:
  // The count of pending steps shows that the editor stayed open just as long as the script
  // expected; a form that closed early would leave keys behind for the next run.
  void ShowPrlist() {
    Prlist form(session());
    form.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
  }
  // Reads the list box of the form on top, so it has to be called from a Then step while the
  // editor itself is in front. The cast is unchecked and relies on "List1" being a ListBox.
  static std::vector<std::string> Entries() {
    auto* list = static_cast<platform::ListBox*>(Top("List1"));
    std::vector<std::string> out;
    for (int i = 0; i < list->ListCount(); ++i) out.push_back(list->List(i));
    return out;
  }
  // Clears the field that has the focus before typing: End goes behind the last character, and 45
  // Backspaces remove a text of up to 45 characters. A shorter field simply gets more Backspaces
  // than it needs. The terminal is returned so that the caller can go on with the next key.
  platform::HeadlessTerminal& Replace(const std::string& text) {
    term().Key(key::kEnd);
    for (int i = 0; i < 45; ++i) term().Key(key::kBackspace);
    return term().Type(text);
  }
};

TEST_F(PrlistTest, ANewDefinitionIsBuiltSavedAndRun) {
  AddContact("W1AW");
  AddContact("K1ABC");
  std::vector<std::string> entries;
  // Alt+N in the file choice starts a new definition, whose list opens with a single blank line.
  term().Then([](auto&) { EXPECT_EQ(TopName(), "Prfiles"); }).Alt('n');
  term().Then([&](auto&) { entries = Entries(); });
  // The blank line becomes a call line sorted first.
  term().Key(key::kEnter).Then([](auto&) { EXPECT_EQ(TopName(), "PrEdit"); });
  Replace("1").Key(key::kTab).Type("c").Key(key::kTab).Key(key::kTab).Type("1").Alt('f');
  // A new blank line above it, never edited.
  term().Alt('n');
  // The second listing is added behind the first, so entries ends up with three strings: the one
  // blank line seen at the start, then the new blank line and the call line below it.
  term().Then([&](auto&) {
    for (const std::string& e : Entries()) entries.push_back(e);
  });
  // Two Alt+F in a row belong to two forms: the first finishes the list and brings up the format
  // form, the second finishes that one and leads to the question about saving.
  term().Alt('f').Then([](auto&) { EXPECT_EQ(TopName(), "Prformat"); }).Alt('f');
  term().Then([](auto& t) { EXPECT_TRUE(t.Shows("Do you want to save this report definition")); });
  term().Alt('y').Then([](auto& t) { EXPECT_TRUE(t.Shows("Enter definition file name")); });
  term().Key(key::kEnter);  // blank: asked again
  // A name with a path is refused with a message. Enter closes it, and the prompt takes another
  // name, so a refusal does not lose the definition.
  term().Type("../evil").Key(key::kEnter);
  term().Then([](auto& t) { EXPECT_TRUE(t.Shows("without")); }).Key(key::kEnter);
  term().Type("mine").Key(key::kEnter);
  // Saving goes straight on to the run: the output box comes up without another choice, and D
  // sends the listing to MINE.PRT.
  term().Then([](auto&) { EXPECT_EQ(TopName(), "Labelout"); }).Alt('d');
  ShowPrlist();

  EXPECT_EQ(entries, (std::vector<std::string>{
                         "[  ] [      ] [  ] [ ] [  ]  ",
                         "[  ] [      ] [  ] [ ] [  ]  ",
                         "[01] [Call  ] [08] [1] [  ]  ",
                     }));
  const std::string blank40(40, ' ');
  // The file is compared in full because its layout is fixed. The title is padded to 41 characters
  // and each value to 40. The blank line that was never edited is kept and stands first, with 99
  // as its line and field code. No CPI line is written for this definition.
  EXPECT_EQ(ReadBytes("MINE.RDF"),
            "Title=" + std::string(41, ' ') +
                "\r\nHeadings=Y\r\nBorder=\xc4\r\nHorizontal=N\r\n"
                "Vertical=\xb3\r\nPage=Y\r\nMargin=0\r\nFF=Y\r\n"
                "Line=99\r\nField=99\r\nLen=0\r\nSort=0\r\nOp=0\r\nValue=" +
                blank40 + "\r\n" +
                "Line=1\r\nField=1\r\nLen=8\r\nSort=1\r\nOp=0\r\nValue=" + blank40 + "\r\n");
  const std::string listing = ReadBytes("MINE.PRT");
  EXPECT_THAT(listing, HasSubstr("K1ABC"));
  // K1ABC was added after W1AW, so its place in front shows that the sort number typed in the line
  // editor took effect.
  EXPECT_LT(listing.find("K1ABC"), listing.find("W1AW"));
  // The refused name must not have left a file in the directory above.
  EXPECT_FALSE(platform::FileExists("../evil.rdf"));
}

TEST_F(PrlistTest, AFileInCapitalsOpensAsTheEditorsOwnAndIsSavedBack) {
  WriteBytes("CAPS.RDF", kCapitals);
  std::vector<std::string> entries;
  std::string screen;
  // The screen is taken with the file choice still open over the empty editor; Alt+X then executes
  // CAPS.RDF, the one file there is.
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Alt('x');
  term().Then([&](auto&) { entries = Entries(); });
  term().Alt('f').Alt('f');  // format unchanged; saved without a question
  // Cancel ends the run after the definition has been saved, so the test can look at the saved
  // file and also expect that no listing exists.
  term().Alt('c');           // Cancel in "Output to?"
  ShowPrlist();
  // A definition read from a file fills 50 entries, used or not. The size is asserted because the
  // lines below index into the vector.
  ASSERT_EQ(entries.size(), 50u);
  // The value is shown in its full 40 columns: "W1" and 38 blanks, and for the literal "CCCCCC"
  // and 34. Sort number 0 and operator 0 appear as blanks in the Date entry.
  EXPECT_EQ(entries[0], "[01] [Call  ] [08] [1] [EQ]  [W1" + std::string(38, ' ') + "]");
  EXPECT_EQ(entries[1], "[01] [Date  ] [08] [ ] [  ]  ");
  EXPECT_EQ(entries[2], "[H1] [Lit'l ] [06] [ ] [  ]  [CCCCCC" + std::string(34, ' ') + "]");
  // An unused entry is an empty string, unlike a blank line, which shows its empty brackets. Other
  // tests tell the two apart by this.
  EXPECT_EQ(entries[3], "");
  // The file choice covers the middle of the editor, which is why the help line is broken off by
  // the lower frame and resumes with "ighted line".
  EXPECT_EQ(
      screen,
      test_support::WholeScreen({
          {1, "  ╔════════════════════════════Report definition═════════════════════════════╗"},
          {2, "  ║                                                                          ║"},
          {3, "  ║ Line  Field    Len  Sort Op   Value                                      ║"},
          {4, "  ║                   ╔══════Print format selection══════╗                   ║"},
          {5, "  ║                   ║                                  ║                   ║"},
          {6, "  ║                   ║  CAPS.RDF                        ║                   ║"},
          {7, "  ║                   ║                      Execute     ║                   ║"},
          {8, "  ║                   ║                                  ║                   ║"},
          {9, "  ║                   ║                                  ║                   ║"},
          {10, "  ║                   ║                     New report   ║                   ║"},
          {11, "  ║                   ║                                  ║                   ║"},
          {12, "  ║                   ║                                  ║                   ║"},
          {13, "  ║                   ║                        Exit      ║                   ║"},
          {14, "  ║                   ║                                  ║                   ║"},
          {15, "  ║                   ║                                  ║                   ║"},
          {16, "  ║                   ║                                  ║                   ║"},
          {17, "  ║                   ║                                  ║                   ║"},
          {18, "  ║                   ║                                  ║                   ║"},
          {19, "  ║ Press <Enter> or <╚══════════════════════════════════╝ighted line        ║"},
          {20, "  ║                                                                          ║"},
          {21, "  ║     New line         Delete line         Finished           Exit         ║"},
          {22, "  ║                                                                          ║"},
          {23, "  ╚══════════════════════════════════════════════════════════════════════════╝"},
      }));
  // The keys come back in mixed case while the settings keep their values, CPI=12 among them. The
  // title of 11 characters gets 30 blanks to make up its 41.
  const std::string saved = ReadBytes("CAPS.RDF");
  EXPECT_THAT(saved, HasSubstr("Title=Contest log" + std::string(30, ' ') +
                               "\r\nHeadings=Y\r\n"
                               "Border=N\r\nHorizontal=N\r\nVertical=N\r\nPage=N\r\nMargin=2\r\n"
                               "FF=N\r\nCPI=12\r\nLine=1\r\nField=1\r\n"));
  EXPECT_FALSE(platform::FileExists("CAPS.PRT"));
}

TEST_F(PrlistTest, NewAndDeletedLinesAndTheSortFieldRule) {
  WriteBytes("CAPS.RDF", kCapitals);
  std::vector<std::string> after_new, after_delete;
  std::string screen;
  // One Down moves from the call to the Date line, entry 2 on the screen and index 1 in the
  // vectors. The new line takes that place and pushes Date to index 2 and the literal to index 3.
  term().Alt('x').Key(key::kDown).Alt('n');  // a blank line at entry 2
  term().Then([&](auto&) { after_new = Entries(); });
  // The cursor is on the new blank line, so one more Down is needed to reach Date. Deleting it
  // moves the literal up from index 3 to 2, and the list is still 50 entries long.
  term().Key(key::kDown).Alt('d');  // the Date line goes
  term().Then([&](auto&) { after_delete = Entries(); });
  term().Key(key::kEscape);
  ShowPrlist();
  EXPECT_EQ(after_new[1], "[  ] [      ] [  ] [ ] [  ]  ");
  EXPECT_THAT(after_new[2], HasSubstr("[Date  ]"));
  EXPECT_THAT(after_new[3], HasSubstr("[Lit'l ]"));
  EXPECT_THAT(after_delete[2], HasSubstr("[Lit'l ]"));
  EXPECT_EQ(after_delete.size(), 50u);

  // A definition without a sort field cannot be finished.
  WriteBytes("NOSORT.RDF", "Line=1\r\nField=1\r\nLen=8\r\nSort=0\r\n");
  // The directory now holds CAPS.RDF and NOSORT.RDF, so one Down in the file choice selects the
  // second.
  term().Key(key::kDown).Alt('x').Alt('f');
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  // After the message the editor must be in front again with the definition still open; Escape
  // then leaves it.
  term().Then([](auto&) { EXPECT_EQ(TopName(), "Prlist"); }).Key(key::kEscape);
  ShowPrlist();
  EXPECT_THAT(screen, HasSubstr("You must define at least 1 sort field"));

  // With line 50 in use a new line would push it out: refused with a beep.
  std::string full;
  // Fifty lines fill the list exactly, so the entry at index 49 is a used one.
  for (int i = 1; i <= 50; ++i) full += "Line=1\r\nField=1\r\nLen=1\r\nSort=1\r\n";
  WriteBytes("FULL.RDF", full);
  platform::ClearToneLog();
  std::vector<std::string> entries;
  // The choice now lists CAPS, FULL and NOSORT. Home goes to the first name and one Down to
  // FULL.RDF, wherever the selection stood before.
  term().Key(key::kHome).Key(key::kDown).Alt('x').Alt('n');
  term().Then([&](auto&) { entries = Entries(); }).Key(key::kEscape);
  ShowPrlist();
  EXPECT_EQ(entries.size(), 50u);
  // The last entry is still a call line, so nothing was moved down. The tone log was cleared just
  // before this run, so the beep belongs to it.
  EXPECT_THAT(entries[49], HasSubstr("[Call  ]"));
  EXPECT_FALSE(platform::ToneLog().empty());
}

TEST_F(PrlistTest, ANewLineOnAnEmptyEntryPastTheLastIsAppended) {
  WriteBytes("CAPS.RDF", kCapitals);
  std::vector<std::string> entries;
  term().Alt('x');
  // From entry 1 five Downs lead to entry 6, index 5, while the three lines of the file use
  // indexes 0 to 2.
  for (int i = 0; i < 5; ++i) term().Key(key::kDown);  // entry 6, two past the last
  term().Alt('n').Then([&](auto&) { entries = Entries(); }).Key(key::kEscape);
  ShowPrlist();
  ASSERT_EQ(entries.size(), 50u);
  EXPECT_THAT(entries[2], HasSubstr("[Lit'l ]"));
  EXPECT_EQ(entries[3], "[  ] [      ] [  ] [ ] [  ]  ") << "the new line follows the last";
  // Index 4 is unused and must differ from the bracketed blank line at index 3; being equal to
  // index 5 shows that no second line was put in at the cursor.
  EXPECT_NE(entries[4], entries[3]);
  EXPECT_EQ(entries[4], entries[5]);
}

TEST_F(PrlistTest, OtherKeysInTheListBeepAndExitInTheFileChoiceCloses) {
  WriteBytes("CAPS.RDF", kCapitals);
  platform::ClearToneLog();
  term().Alt('x').Type("q").Key(key::kEscape);
  ShowPrlist();
  // Exactly one tone: the "q" beeps, while Alt+X and Escape stay silent.
  EXPECT_EQ(platform::ToneLog().size(), 1u);
  term().Alt('e');  // Exit in Prfiles closes the editor too
  ShowPrlist();
}

// Shows the file choice on its own, without the editor. It reports its result through the session:
// form_state tells which way it was left, and the name slot holds the chosen definition.
class PrfilesTest : public testing::ReportsFixture {};

TEST_F(PrfilesTest, ChoosingANameNewReportExitAndAnEmptyDirectory) {
  // No file: Execute does nothing.
  {
    // This form lives in a block of its own and is gone before the files are written; the one used
    // later is built after them.
    Prfiles form(session());
    term().Alt('x').Then([](auto&) { EXPECT_EQ(TopName(), "Prfiles"); }).Alt('e');
    form.ShowModal();
    EXPECT_EQ(session().form_state, session::form_state::kPrfilesExit);
  }
  // The files are written out of order and in mixed case: the list must be sorted by name, accept
  // the extension in either case and leave out other.txt.
  WriteBytes("ZULU.RDF", "");
  WriteBytes("Alpha.rdf", "");
  WriteBytes("other.txt", "");
  std::string screen;
  Prfiles form(session());
  // The screen is taken before Down, with both names listed; Down and Enter then choose the second
  // one without the Execute button.
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kDown).Key(key::kEnter);
  form.ShowModal();
  EXPECT_EQ(session().form_state, session::form_state::kPrfilesChosen);
  // The slot gets the name without its extension, padded with blanks.
  EXPECT_EQ(DefinitionNameSlot(session()), "ZULU         ");
  EXPECT_EQ(screen, test_support::WholeScreen({
                        {4, "                      ╔══════Print format selection══════╗"},
                        {5, "                      ║                                  ║"},
                        {6, "                      ║  Alpha.rdf                       ║"},
                        {7, "                      ║  ZULU.RDF            Execute     ║"},
                        {8, "                      ║                                  ║"},
                        {9, "                      ║                                  ║"},
                        {10, "                      ║                     New report   ║"},
                        {11, "                      ║                                  ║"},
                        {12, "                      ║                                  ║"},
                        {13, "                      ║                        Exit      ║"},
                        {14, "                      ║                                  ║"},
                        {15, "                      ║                                  ║"},
                        {16, "                      ║                                  ║"},
                        {17, "                      ║                                  ║"},
                        {18, "                      ║                                  ║"},
                        {19, "                      ╚══════════════════════════════════╝"},
                    }));
  // The same form object is shown a second time, so the state left by the first choice must be
  // replaced by the new one.
  term().Alt('n');
  form.ShowModal();
  EXPECT_EQ(session().form_state, session::form_state::kPrfilesNew);
}

}  // namespace
}  // namespace kesto::reports
