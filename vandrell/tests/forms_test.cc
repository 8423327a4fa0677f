// Newreg, Setupprt and the regeneration screen driven through the headless
// terminal as an operator would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"
#include "platform/forms/ui.h"
#include "vandrell/forms_setup_ui.h"
#include "vandrell/newreg.h"
#include "vandrell/setupprt.h"

namespace kesto::vandrell {
namespace {

using platform::key::kEnter;
using platform::key::kEscape;
using platform::key::kTab;

// Drives the two setup forms and the regeneration screen by queued keystrokes. Each test first
// queues its keys and the checks between them, then calls ShowModal, which works through the queue
// and returns when the form closes; the form's result is read after that. The session is a member,
// so each test has a fresh terminal.
class VandrellFormsTest : public ::testing::Test {
 protected:
  platform::HeadlessSession session_;
  platform::HeadlessTerminal& term() { return session_.terminal(); }
};

TEST_F(VandrellFormsTest, NewregTakesTheFirstSixLettersOfTheCallInUpperCase) {
  Newreg form;
  term().Then([](platform::HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Welcome to KESTO"));
    EXPECT_TRUE(t.Shows("Enter your basic call sign now. Press <Tab> when done"));
    // The focused control can be asked for only inside a step, while the form is open and on top.
    EXPECT_EQ(platform::Ui::Get().Top()->focused()->name(), "CallsignBox");
  });
  term().Type("abcdefgh").Key(kTab);
  form.ShowModal();
  EXPECT_EQ(form.user_call(), "ABCDEF");
}

TEST_F(VandrellFormsTest, NewregLeftEmptyShowsTheMessageAndStaysOpen) {
  Newreg form;
  // The tone log is shared by the process, so sounds of earlier tests must go before the exact
  // comparison at the end.
  platform::ClearToneLog();
  term().Key(kTab).Then([](platform::HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("You must enter your basic call sign to continue."));
  });
  // This Enter answers the message box; the form below it must still be there with the focus back
  // in the box.
  term().Key(kEnter).Then([](platform::HeadlessTerminal& t) {
    EXPECT_FALSE(t.Shows("You must enter your basic call sign"));
    EXPECT_TRUE(t.Shows("Welcome to KESTO"));
    EXPECT_EQ(platform::Ui::Get().Top()->focused()->name(), "CallsignBox");
  });
  term().Type("w1aw").Key(kTab);
  form.ShowModal();
  // A short call is filled with blanks to six characters.
  EXPECT_EQ(form.user_call(), "W1AW  ");
  // One pair of tones for the one refusal; the second Tab, with a call in the box, adds none.
  EXPECT_EQ(platform::ToneLog(), (std::vector<platform::Tone>{{800, 2}, {660, 2}}));
}

TEST_F(VandrellFormsTest, NewregDoneButtonEndsWithoutACall) {
  Newreg form;
  // Escape ends the form without a call even though a valid one has been typed.
  term().Type("w1aw").Key(kEscape);
  form.ShowModal();
  EXPECT_FALSE(form.user_call().has_value());
}

// Esc (and Ctrl-C, which the terminal reads as Esc) on the empty box.
TEST_F(VandrellFormsTest, NewregEscOnAnEmptyBoxEndsWithoutAQuestion) {
  Newreg form;
  std::string screen;
  term().Key(kEscape).Then([&](platform::HeadlessTerminal& t) { screen = t.ScreenText(); });
  form.ShowModal();
  EXPECT_FALSE(form.user_call().has_value());
  EXPECT_EQ(screen.find("You must enter your basic call sign"), std::string::npos);
}

TEST_F(VandrellFormsTest, SetupprtArrowsMoveAmongThePrinterChoices) {
  Setupprt form(0);
  std::vector<std::string> focused;
  auto note = [&](platform::HeadlessTerminal&) {
    focused.push_back(platform::Ui::Get().Top()->focused()->name());
  };
  // The choices form a ring of Epson, IBM and HP. From Epson, Down and Right reach IBM and HP, the
  // next Down wraps to Epson, Up wraps back to HP, and Left gives IBM.
  for (int key : {platform::key::kDown, platform::key::kRight, platform::key::kDown,
                  platform::key::kUp, platform::key::kLeft})
    term().Key(key).Then(note);
  term().Key(kEnter);  // chooses the focused one
  form.ShowModal();
  EXPECT_EQ(focused, (std::vector<std::string>{"cmdIBM", "cmdHP", "cmdEpson", "cmdHP", "cmdIBM"}));
  EXPECT_EQ(form.printer_type(), 1);
}

TEST_F(VandrellFormsTest, SetupprtPreselectsTheButtonOfTheCurrentType) {
  const struct {
    int current;
    // Type 32 belongs to none of the three buttons, so no mark may appear.
    const char* marked;  // nullptr: none
  } cases[] = {{0, "cmdEpson"}, {1, "cmdIBM"}, {2, "cmdHP"}, {32, nullptr}};
  for (const auto& c : cases) {
    Setupprt form(c.current);
    term().Then([&](platform::HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows("Printer Type Selection"));
      for (const char* name : {"cmdEpson", "cmdIBM", "cmdHP"}) {
        // The null test must come first: building a std::string from a null pointer is undefined.
        const bool expected = c.marked && std::string(name) == c.marked;
        EXPECT_EQ(form.IsMarked(name), expected) << "type " << c.current << ", " << name;
      }
    });
    term().Key(kEnter);  // takes the button that has the focus
    form.ShowModal();
    // With type 32 the focus still rests on the first button, so Enter chooses Epson and the
    // result is 0, not 32.
    EXPECT_EQ(form.printer_type(), c.current < 3 ? c.current : 0) << "type " << c.current;
  }
}

// The screen's pointers (U+25BA) on each row that holds one.
std::vector<std::string> PointerRows(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < screen.size()) {
    std::size_t end = screen.find('\n', start);
    // The last row may lack a newline; it is then taken up to the end of the text.
    if (end == std::string::npos) end = screen.size();
    std::string row = screen.substr(start, end - start);
    // A row is added once for each pointer it holds, so the size of the result counts pointers and
    // a row with two of them would be seen.
    for (std::size_t at = row.find("\u25BA"); at != std::string::npos; at = row.find("\u25BA", at + 1))
      rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

TEST_F(VandrellFormsTest, SetupprtShowsOneMarkOnTheChosenPrinter) {
  // Starts on IBM, so the tests below can tell the chosen printer from the focused one once Tab
  // has moved on.
  Setupprt form(1);
  std::vector<std::string> at_start, after_tab;
  term().Then([&](platform::HeadlessTerminal& t) { at_start = PointerRows(t.ScreenText()); });
  term().Key(platform::key::kTab).Then([&](platform::HeadlessTerminal& t) {
    after_tab = PointerRows(t.ScreenText());
  });
  term().Key(kEnter);
  form.ShowModal();
  // The chosen printer has the focus: its one pointer.
  ASSERT_EQ(at_start.size(), 1u);
  EXPECT_NE(at_start[0].find("IBM ProPrinter"), std::string::npos);
  // The focus on the next: the chosen keeps its mark, the focused its pointer.
  ASSERT_EQ(after_tab.size(), 2u);
  EXPECT_NE(after_tab[0].find("IBM ProPrinter"), std::string::npos);
  EXPECT_NE(after_tab[1].find("HP LaserJet III"), std::string::npos);
  // Enter takes the focused button, HP, and not the one still marked as chosen.
  EXPECT_EQ(form.printer_type(), 2);
}

TEST_F(VandrellFormsTest, SetupprtButtonsSetTheirType) {
  const struct {
    char letter;
    int type;
  } cases[] = {{'e', 0}, {'i', 1}, {'h', 2}};
  for (const auto& c : cases) {
    Setupprt form(2);
    term().Alt(c.letter);
    form.ShowModal();
    EXPECT_EQ(form.printer_type(), c.type) << "Alt+" << c.letter;
  }
}

TEST_F(VandrellFormsTest, RegenerationScreenShowsFrameCaptionAndProgress) {
  FormsSetupUi ui;
  std::vector<std::string> rows_seen;
  // The rows are copied inside the callback, while the regeneration screen is up, and compared
  // afterwards.
  ui.ShowRegenerating([&] {
    // Only the last count may remain on the row; going from one digit to two also shows that the
    // text is centred anew.
    for (int n = 2; n <= 12; ++n) ui.ShowRegeneratingRecord(n);
    rows_seen = {term().Row(0), term().Row(9), term().Row(12), term().Row(23)};
  });
  ASSERT_EQ(rows_seen.size(), 4u);
  // Row gives one byte for each cell in the PC's line-drawing character set, so positions in the
  // string are screen columns.
  EXPECT_EQ(rows_seen[0].substr(0, 2), "\xC9\xCD");  // the double frame's corner
  EXPECT_EQ(rows_seen[0].substr(2, 26), "[ Regenerating Log Files ]");
  EXPECT_EQ(rows_seen[0].back(), '\xBB');
  const std::string heading = "Generating new KESTO index";
  // 26 characters on 80 columns start at column 27.
  EXPECT_EQ(rows_seen[1].find(heading), (80 - heading.size()) / 2);
  const std::string progress = "At record 12";
  // "At record 12" has 12 characters and so starts at column 34.
  EXPECT_EQ(rows_seen[2].find(progress), (80 - progress.size()) / 2);
  EXPECT_EQ(rows_seen[3].substr(0, 1), "\xC8");  // the frame ends on row 24
}

}  // namespace
}  // namespace kesto::vandrell
