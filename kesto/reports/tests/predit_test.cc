// The line editor through the headless terminal: the line-number, field,
// sort and operator rules, the literal length, Exit with an empty line
// number, and the codes that survive the hand-over.
#include "kesto/reports/predit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kesto/reports/definition_line_text.h"
#include "kesto/reports/handover.h"
#include "kesto/reports/tests/reports_fixture.h"
#include "tests/support/screen_text.h"
#include "platform/terminal/input_event.h"

namespace kesto::reports {
namespace {

namespace key = platform::key;
using ::testing::HasSubstr;

// Each test scripts the line editor form before it opens: keys and Then callbacks are queued on
// the headless terminal, and Edit puts a line in the session, shows the form, which plays the
// queue, and takes the line back. The form is gone once Edit returns, so screen text, box contents
// and focus are captured by callbacks into locals and checked afterwards. The whole script
// therefore has to be queued before Edit is called. CallLine gives the usual starting line, and a
// test changes only what it is about.
DefinitionLine CallLine() {
  DefinitionLine l;
  l.line_code = 1;
  l.field_code = kFieldCall;
  l.length = 8;
  l.sort_number = 1;
  l.operator_code = kOpEq;
  l.value = ValueText("W1");
  return l;
}

class PrEditTest : public testing::ReportsFixture {
 protected:
  // Empties the focused box and types `text` into it.
  platform::HeadlessTerminal& Replace(const std::string& text) {
    // Backspace deletes to the left, so the cursor goes to the end first. The 45 presses are a
    // fixed number, enough for the short texts these tests replace; extra presses must do nothing
    // in an empty box.
    term().Key(key::kEnd);
    for (int i = 0; i < 45; ++i) term().Key(key::kBackspace);
    return term().Type(text);
  }
  // The line must be in the session before the form is built on it. The check for pending steps
  // catches a script that outlasts the form; left over, those keys would be played into the next
  // Edit of the same test.
  DefinitionLine Edit(const DefinitionLine& line) {
    PutLineHandover(session(), line);
    PrEdit form(session());
    form.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
    return TakeLineHandover(session());
  }
};

TEST_F(PrEditTest, AReopenedValueTakesTypingAtItsEnd) {
  // The form opens on the line number, so five Tabs pass field, length, sort number and operator
  // and reach the value.
  for (int i = 0; i < 5; ++i) term().Key(key::kTab);
  term().Then([](auto&) { EXPECT_EQ(FocusedName(), "Value"); });
  term().Key(key::kEnd).Type("ABC").Alt('f');
  const DefinitionLine back = Edit(CallLine());
  EXPECT_EQ(back.value, ValueText("W1ABC"));
}

TEST_F(PrEditTest, LineNumbersAreReadAsTheOperatorTypesThem) {
  struct Case {
    const char* typed;
    // An H in either case with one digit gives 50 plus the digit, so "h5" is 55; one or two plain
    // digits are the number itself. Three digits, a bare H, "h55" and an empty box are refused.
    int code;  // -1: refused
  } cases[] = {{"h5", 55},  {"H9", 59}, {"7", 7},   {"07", 7},   {"23", 23}, {"99", 99},
               {"123", -1}, {"H", -1},  {"HX", -1}, {"h55", -1}, {"x1", -1}, {"", -1}};
  for (const Case& c : cases) {
    // The callbacks hold these by reference and run inside Edit, so they must stay alive until it
    // returns.
    std::string screen, focused;
    Replace(c.typed).Alt('f');
    if (c.code < 0) {
      // A refused number leaves the form open under a message: the screen is read while the
      // message shows, Enter dismisses it, and Escape then closes the form. An accepted number
      // closes the form on Alt+F, so nothing more may be queued for it.
      term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
      term().Then([&](auto&) { focused = FocusedName(); }).Key(key::kEscape);
    }
    DefinitionLine back = Edit(CallLine());
    if (c.code < 0) {
      EXPECT_THAT(screen, HasSubstr("Invalid line number")) << c.typed;
      EXPECT_EQ(focused, "LineNumber") << c.typed;
      // Exit keeps the line; an emptied box makes it a blank line.
      EXPECT_EQ(back.line_code, *c.typed ? 1 : 99) << c.typed;
    } else {
      EXPECT_EQ(back.line_code, c.code) << c.typed;
      EXPECT_EQ(back.field_code, kFieldCall) << c.typed;
    }
  }
  // The list shows 55 as H5 and 7 as 07.
  DefinitionLine l = CallLine();
  l.line_code = 55;
  EXPECT_EQ(ListEntry(l).substr(0, 5), "[H5] ");
  l.line_code = 7;
  EXPECT_EQ(ListEntry(l).substr(0, 5), "[07] ");
}

TEST_F(PrEditTest, FieldLettersPickTheFieldAndTheBoxShowsItsName) {
  // Single letters need not be a field's initial: "o" is Comment. Longer text works in mixed case
  // or with a trailing period, and "cOmment" must not end up as Call.
  struct Case {
    const char* typed;
    int code;
    const char* shown;
  } cases[] = {{"s", kFieldSntRst, "Sent-RST"}, {"r", kFieldRcvRst, "Rcvd-RST"},
               {"o", kFieldComment, "Comment"}, {"cOmment", kFieldComment, "Comment"},
               {"q", kFieldQth, "Qth"},         {"Freq.", kFieldFreq, "Freq"},
               {"a", kFieldAsk, "Ask"},         {"mode", kFieldMode, "Mode"}};
  for (const Case& c : cases) {
    std::string shown;
    term().Key(key::kTab);
    // The text is read after the second Tab because the box shows the full name only once it has
    // been left.
    Replace(c.typed).Key(key::kTab).Then([&](auto&) { shown = Top("FieldName")->text(); });
    term().Alt('f');
    DefinitionLine back = Edit(CallLine());
    EXPECT_EQ(back.field_code, c.code) << c.typed;
    EXPECT_EQ(shown, c.shown) << c.typed;
  }
  // A letter of no field is refused.
  std::string screen;
  term().Key(key::kTab);
  Replace("x").Alt('f').Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  term().Key(key::kEscape);
  Edit(CallLine());
  EXPECT_THAT(screen, HasSubstr("Invalid field"));
}

TEST_F(PrEditTest, AFinishedLineKeepsItsFieldAndLongLength) {
  DefinitionLine comment = CallLine();
  comment.field_code = kFieldComment;
  comment.length = 300;
  // Zero for sort number and operator must also come back as zero, since the whole line is
  // compared below.
  comment.sort_number = 0;
  comment.operator_code = 0;
  std::string field_box, length_box;
  term().Then([&](auto&) {
    field_box = Top("FieldName")->text();
    length_box = Top("FieldLength")->text();
  });
  term().Key(key::kTab).Alt('f');  // into "Cmnt" and out, not into the length
  DefinitionLine back = Edit(comment);
  // A line handed in shows the short "Cmnt", whereas typing the field gives "Comment". Passing
  // through the box must read the short form back as the same field, and must not swap the length
  // of 300 for a default.
  EXPECT_EQ(field_box, "Cmnt");
  EXPECT_EQ(length_box, "300");
  EXPECT_EQ(back, comment);
}

TEST_F(PrEditTest, SortOperatorAndLiteralRules) {
  // The length box takes the field's default when it gets the focus; a sort
  // number of "12" passes as text; the operator is read in capitals.
  term().Key(key::kTab).Key(key::kTab).Key(key::kTab);
  Replace("12").Key(key::kTab);
  Replace("ge").Alt('f');
  DefinitionLine back = Edit(CallLine());
  EXPECT_EQ(back.length, 8);
  EXPECT_EQ(back.sort_number, 12);
  EXPECT_EQ(back.operator_code, kOpGe);

  struct Refused {
    // Tabs counts the presses from the line number to the box under test, and box is where the
    // focus must be once the message is dismissed.
    int tabs;
    const char* typed;
    const char* message;
    const char* box;
  } refused[] = {{3, "9x", "Invalid sort number", "SortNumber"},
                 {4, "XX", "Invalid operator", "Operator"},
                 {2, "1a", "Invalid field length", "FieldLength"}};
  for (const Refused& r : refused) {
    std::string screen, focused;
    for (int i = 0; i < r.tabs; ++i) term().Key(key::kTab);
    // The Tab tries to move on from the bad text before Alt+F, so the focus check proves that the
    // operator is returned to the box at fault and not left in a later one.
    Replace(r.typed).Key(key::kTab).Alt('f');
    term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
    term().Then([&](auto&) { focused = FocusedName(); }).Key(key::kEscape);
    Edit(CallLine());
    EXPECT_THAT(screen, HasSubstr(r.message)) << r.typed;
    EXPECT_EQ(focused, r.box) << r.typed;
  }

  // A literal skips the operator, and its length is its text's.
  term().Key(key::kTab);
  // From the field box three Tabs would normally stop at the operator, after length and sort
  // number. For a literal they land on the value, one box further.
  Replace("l").Key(key::kTab).Key(key::kTab).Key(key::kTab);
  term().Then([](auto&) { EXPECT_EQ(FocusedName(), "Value"); });
  Replace("Hello there").Key(key::kTab).Then([](auto&) {
    EXPECT_EQ(FocusedName(), "FinishedButton");
  });
  term().Alt('f');
  back = Edit(CallLine());
  EXPECT_EQ(back.field_code, kFieldLiteral);
  // "Hello there" has 11 characters, which replaces the 8 that came in with the line.
  EXPECT_EQ(back.length, 11);
  EXPECT_EQ(back.value, ValueText("Hello there"));

  // A literal without text.
  std::string screen;
  term().Key(key::kTab);
  Replace("l").Key(key::kTab).Key(key::kTab).Key(key::kTab);
  // Replacing with nothing just clears the "W1" of the starting line, so the literal has no text
  // when Alt+F is pressed.
  Replace("").Key(key::kTab).Alt('f');
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter).Key(key::kEscape);
  Edit(CallLine());
  EXPECT_THAT(screen, HasSubstr("Literal not entered"));
}

TEST_F(PrEditTest, ExitWithAnEmptyLineNumberMakesABlankLine) {
  Replace("").Key(key::kEscape);
  DefinitionLine back = Edit(CallLine());
  DefinitionLine expected = CallLine();
  // Only the line number changes to 99; field, length, sort number, operator and value come back
  // untouched.
  expected.line_code = 99;
  EXPECT_EQ(back, expected);
  // Exit otherwise leaves the line as it was, whatever was typed.
  term().Key(key::kTab);
  // The new field has been typed and left with Tab, yet Escape drops it. The line number box still
  // holds its number, so no blank line is made either.
  Replace("n").Key(key::kTab).Key(key::kEscape);
  EXPECT_EQ(Edit(CallLine()), CallLine());
}

TEST_F(PrEditTest, WholeScreen) {
  std::string screen;
  // The screen is captured before the first key, so it shows the form as it opens.
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  Edit(CallLine());
  // Line and length are padded to two digits, "01" and "08", but the sort number is a plain "1".
  // The help text is the one for the line number, which has the focus at the start.
  EXPECT_EQ(screen,
            test_support::WholeScreen({
                {3, "        ╔═══════════════════════Print line edit════════════════════════╗"},
                {4, "        ║                                                              ║"},
                {5, "        ║  Line      01                                                ║"},
                {6, "        ║  Field     Call                                              ║"},
                {7, "        ║  Length    08                                                ║"},
                {8, "        ║  Sort      1                                                 ║"},
                {9, "        ║  Operator  EQ                                                ║"},
                {10, "        ║                                                              ║"},
                {11, "        ║  Literal or Operator check value                             ║"},
                {12, "        ║  W1                                                          ║"},
                {13, "        ║                                                              ║"},
                {14, "        ║  Help/Prompt                                                 ║"},
                {15, "        ║  Valid values are: H1 thru H9 and 01 thru 99                 ║"},
                {16, "        ║                                                              ║"},
                {17, "        ║                                                              ║"},
                {18, "        ║                                                              ║"},
                {19, "        ║                                                              ║"},
                {20, "        ║            Finished                  Exit                    ║"},
                {21, "        ╚══════════════════════════════════════════════════════════════╝"},
            }));
}

}  // namespace
}  // namespace kesto::reports
