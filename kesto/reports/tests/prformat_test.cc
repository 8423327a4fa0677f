// The report format form: the option buttons and the sample they redraw,
// the title limit, and the options handed back.
#include "kesto/reports/prformat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kesto/reports/handover.h"
#include "kesto/reports/tests/reports_fixture.h"
#include "tests/support/screen_text.h"
#include "platform/terminal/input_event.h"

namespace kesto::reports {
namespace {

namespace key = platform::key;
using ::testing::HasSubstr;

// Checks the format form by queuing Alt keys for its buttons, then running it through Show, which
// passes the options in and out by way of the session. Between key presses, callbacks copy the
// sample text the form redraws, because it can be read only while the form is open. Plain switches
// every decoration off, so whatever appears in a sample or in the returned options comes from the
// keys pressed or from what the test set itself. The expected indents follow from centring in 53
// columns.
ReportOptions Plain() {
  ReportOptions o;
  o.border = 'N';
  o.vertical = 'N';
  o.horizontal = 'N';
  o.headings = 0;
  o.page = 'N';
  o.form_feeds = 'N';
  return o;
}

class PrformatTest : public testing::ReportsFixture {
 protected:
  // The second argument of the take is a fresh ReportOptions and not the input, so options equal
  // to the input must have come through the session. The pending steps check fails if the form
  // closed before the script was finished.
  ReportOptions Show(const ReportOptions& in) {
    PutOptionsHandover(session(), in);
    Prformat form(session());
    form.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
    return TakeOptionsHandover(session(), ReportOptions{});
  }
  // Reads the box of the form now on top, so call it only from a queued callback.
  static std::string Sample() { return Top("ShowBox")->text(); }
};

TEST_F(PrformatTest, OutsideThreeTimesPassesThroughBothBordersBackToNone) {
  std::vector<std::string> samples;
  auto snap = [&](auto&) { samples.push_back(Sample()); };
  // Four snapshots surround three presses: no border, double, single, and none again.
  term().Then(snap).Alt('o').Then(snap).Alt('o').Then(snap).Alt('o').Then(snap).Alt('f');
  ReportOptions back = Show(Plain());
  EXPECT_EQ(back.border, 'N');
  ASSERT_EQ(samples.size(), 4u);
  const std::string pad(17, ' ');  // (53 - 19) / 2 with the border columns
  // Without a border the rows are 17 columns wide and start at (53 - 17) / 2 = 18, which is the
  // pad of 17 plus the one space written before it.
  EXPECT_EQ(samples[0], "\r\n " + pad + "W1AW     06/15/95\r\n " + pad + "DL1ABC   01/02/96");
  // The first press gives the double line: 17 bars between the corners, one for each column of the
  // rows. The two border columns make the width 19 and the indent 17.
  EXPECT_THAT(samples[1], HasSubstr(pad + "\xc9" + std::string(17, '\xcd') + "\xbb"));
  EXPECT_THAT(samples[1], HasSubstr(pad + "\xba"
                                          "W1AW     06/15/95\xba"));
  EXPECT_THAT(samples[1], HasSubstr(pad + "\xc8" + std::string(17, '\xcd') + "\xbc"));
  EXPECT_THAT(samples[2], HasSubstr(pad + "\xda" + std::string(17, '\xc4') + "\xbf"));
  EXPECT_THAT(samples[2], HasSubstr(pad + "\xc0" + std::string(17, '\xc4') + "\xd9"));
  EXPECT_EQ(samples[3], samples[0]);
}

TEST_F(PrformatTest, ATitleOfFortyFiveCharactersIsCutToForty) {
  std::string screen, sample;
  // The prompt must be open before the title is typed, or the letters would go to the form itself.
  term().Alt('t').Then([](auto& t) { EXPECT_TRUE(t.Shows("Enter report title")); });
  term().Type(std::string(45, 'T')).Key(key::kEnter);
  // The first Enter, above, submits the 45 characters and brings up the message; this one
  // dismisses it. Nothing is typed again, so the title is cut and kept, not asked for a second
  // time.
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  term().Then([&](auto&) { sample = Sample(); }).Alt('f');
  ReportOptions back = Show(Plain());
  EXPECT_THAT(screen, HasSubstr("That's toooooo long. Limit is 40 characters"));
  EXPECT_EQ(back.title, std::string(40, 'T') + " ");  // 41 in the hand-over slot
  // The 40 characters are centred with (53 - 40) / 2 = 6 spaces, rounded down, and an empty line
  // follows the title.
  EXPECT_THAT(sample, HasSubstr("      " + std::string(40, 'T') + "\r\n\r\n"));
}

TEST_F(PrformatTest, PageNumbersWithoutATitleStartWithTheNumberAndAnEmptyLine) {
  std::string sample;
  term().Alt('p').Then([&](auto&) { sample = Sample(); }).Alt('f');
  ReportOptions back = Show(Plain());
  EXPECT_EQ(back.page, 'Y');
  // "- 1 -" is 5 wide, so its indent is (53 - 5) / 2 = 24.
  EXPECT_THAT(sample, ::testing::StartsWith("\r\n" + std::string(24, ' ') + "- 1 -\r\n\r\n"));
}

TEST_F(PrformatTest, EachButtonChangesItsOptionAndFinishedHandsThemBack) {
  std::string label;
  // Vertical is pressed twice to get past the double line to the single one; horizontal is pressed
  // once and stops at double. Headings, still 0 in Plain, and form feeds need one press each.
  term().Alt('v').Alt('v').Alt('h').Alt('e').Alt('r');
  term().Then([&](auto&) { label = Top("FormFeedLabel")->text(); }).Alt('f');
  ReportOptions back = Show(Plain());
  EXPECT_EQ(back.vertical, kSingleVertical);
  EXPECT_EQ(back.horizontal, kDoubleHorizontal);
  EXPECT_EQ(back.headings, 1);
  EXPECT_EQ(back.form_feeds, 'Y');
  EXPECT_EQ(label, "Form feeds = Yes");
  // Finished at once hands back what came in.
  ReportOptions in = Plain();
  in.border = kSingleHorizontal;
  in.title = "Log";
  term().Alt('f');
  back = Show(in);
  EXPECT_EQ(back.border, kSingleHorizontal);
  // The title comes back filled with spaces to 41 characters: 3 for "Log" and 38 more.
  EXPECT_EQ(back.title, "Log" + std::string(38, ' '));
}

TEST_F(PrformatTest, WholeScreen) {
  ReportOptions o;
  o.border = kSingleHorizontal;
  o.vertical = kSingleVertical;
  o.horizontal = kSingleHorizontal;
  o.headings = 1;
  o.page = 'Y';
  o.form_feeds = 'Y';
  o.title = "Station Log";
  std::string screen;
  // No button is pressed before the capture, so the sample has to be drawn from the options handed
  // in as the form opens.
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Alt('f');
  Show(o);
  // With everything on, title, page number and table are each centred by their own width: indents
  // of 21, 24 and 17, all shifted one column by the sample box's place inside the frame. The
  // horizontal option adds the rule between the two records as well as the one under the headings.
  EXPECT_EQ(
      screen,
      test_support::WholeScreen({
          {2, "   ╔════════════════════════Report Format Definition════════════════════════╗"},
          {3, "   ║                                                                        ║"},
          {4, "   ║ Sample of report output                                 ►  Outside   ◄ ║"},
          {5, "   ║                                                                        ║"},
          {6, "   ║                      Station Log                           Vertical    ║"},
          {7, "   ║                         - 1 -                                          ║"},
          {8, "   ║                                                           Horizontal   ║"},
          {9, "   ║                  ┌────────┬────────┐                                   ║"},
          {10, "   ║                  │Call    │Date    │                       Heading     ║"},
          {11, "   ║                  ├────────┼────────┤                                   ║"},
          {12, "   ║                  │W1AW    │06/15/95│                        Title      ║"},
          {13, "   ║                  ├────────┼────────┤                                   ║"},
          {14, "   ║                  │DL1ABC  │01/02/96│                      Page numb    ║"},
          {15, "   ║                  └────────┴────────┘                                   ║"},
          {16, "   ║                                                           Formfeeds    ║"},
          {17, "   ║                                                                        ║"},
          {18, "   ║                                                                        ║"},
          {19, "   ║ Form feeds = Yes                                           Finished    ║"},
          {20, "   ║                                                                        ║"},
          {21, "   ╚════════════════════════════════════════════════════════════════════════╝"},
      }));
}

}  // namespace
}  // namespace kesto::reports
