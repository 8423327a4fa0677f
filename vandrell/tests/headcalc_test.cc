// Headcalc driven through the headless terminal as an operator would: the
// hints, the entry check, Go with the real KLAVEN, Cancel, and the missing
// data file; one whole-screen comparison of the form.
#include "vandrell/headcalc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/devices/child_program.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"
#include "platform/forms/ui.h"
#include "tests/support/screen_file.h"

namespace kesto::vandrell {
namespace {

namespace key = platform::key;
using platform::HeadlessTerminal;

// Drives the antenna heading form from its first field to the files it leaves behind. Keys and
// checks are queued first, ShowModal then works through them, and the form's result, the files and
// the tone log are examined after it returns. SetUp supplies a data file of two places, which lets
// Go build a real table with the child program.
class HeadcalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form member already exists when this runs, which works because it looks for the data
    // file no earlier than ShowModal. The temporary stream is closed at the end of the statement.
    std::ofstream("BEAMHEAD.DAT") << "G,london,51.5,0.12,EU\nJA1,tokyo,35.68,-139.69,AS\n";
    platform::ClearToneLog();
  }
  HeadlessTerminal& term() { return session_.terminal(); }
  // Types the four fields from the first one, Tab after each.
  HeadlessTerminal& Fill(const std::vector<const char*>& texts) {
    // The Tab after the fourth text moves the focus on to the listing choices, so the last field
    // has been left as well.
    for (const char* text : texts) term().Type(text).Key(key::kTab);
    return term();
  }
  static std::string Focused() { return platform::Ui::Get().Top()->focused()->name(); }
  static bool Exists(const char* name) { return std::filesystem::exists(name); }

  // Must stay declared before the form: members are built in this order and destroyed in reverse,
  // so the terminal outlives the form that uses it.
  platform::HeadlessSession session_;
  Headcalc form_{"W1AW  ", platform::RunChild};
};

TEST_F(HeadcalcTest, GoBuildsTheFilesAndHides) {
  term().Then([](HeadlessTerminal& t) {
    EXPECT_EQ(Focused(), "LatDegrees");
    EXPECT_TRUE(t.Shows("Latitudes south of equator are negative."));
    EXPECT_TRUE(t.Shows("Enter information for your location"));
  });
  // The hint belongs to the latitude fields and goes when the focus leaves them.
  term().Type("40").Key(key::kTab).Then(
      [](HeadlessTerminal& t) { EXPECT_FALSE(t.Shows("Latitudes south of equator")); });
  term().Type("0").Key(key::kTab).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Locations east of Prime Meridian (Greenwich) are negative."));
  });
  term().Type("75").Key(key::kTab).Type("0").Key(key::kTab).Then([](HeadlessTerminal& t) {
    EXPECT_FALSE(t.Shows("Locations east"));
    EXPECT_EQ(Focused(), "Option1");
  });
  // Tab moves from the first listing choice to the next and the blank selects it; this is why
  // HEADING is expected below.
  term().Key(key::kTab).Key(' ').Alt('g');  // Disk file, Go
  form_.ShowModal();

  EXPECT_FALSE(form_.visible());
  ASSERT_TRUE(form_.result());
  EXPECT_EQ(form_.result()->outcome, HeadingOutcome::kBuilt);
  // Two places, each with a single prefix, give one table line each.
  EXPECT_EQ(form_.result()->lines, 2);
  EXPECT_TRUE(Exists("BEAMHEAD"));
  EXPECT_TRUE(Exists("BEAMHEAD.IDX"));
  EXPECT_TRUE(Exists("HEADING"));
  EXPECT_TRUE(platform::ToneLog().empty());
}

TEST_F(HeadcalcTest, EachFieldIsCheckedInTurnWithItsTitle) {
  // Each row has exactly one bad field: a fraction, nothing at all, a minus sign in the middle,
  // signs without digits, and 60 minutes, one more than the highest allowed.
  const struct {
    std::vector<const char*> fields;
    const char* title;
    const char* focus;
  } cases[] = {
      {{"40", "7.5", "75", "0"}, "Latitude Minutes", "LatMinutes"},
      {{"", "0", "75", "0"}, "Latitude Degrees", "LatDegrees"},
      {{"4-0", "0", "75", "0"}, "Latitude Degrees", "LatDegrees"},
      {{"40", "0", "--", "0"}, "Longitude Degrees", "LongDegrees"},
      {{"40", "0", "75", "60"}, "Longitude Minutes", "LongMinutes"},
  };
  for (const auto& c : cases) {
    // A form of its own for each case, so no text or result is carried over from the one before.
    Headcalc form("W1AW", platform::RunChild);
    platform::ClearToneLog();
    Fill(c.fields).Alt('g').Then([&](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows("   Is required!")) << c.title;
      EXPECT_TRUE(t.Shows(c.title)) << c.title;
    });
    // Enter closes the message, and the focus must then be in the field that was refused.
    term().Key(key::kEnter).Then([&](HeadlessTerminal&) {
      EXPECT_EQ(Focused(), c.focus) << c.title;
    });
    // Nothing has been built, so the form is still open and needs Escape; without it ShowModal
    // would not return.
    term().Key(key::kEscape);
    form.ShowModal();
    EXPECT_FALSE(form.result()) << c.title;
    EXPECT_EQ(platform::ToneLog(), (std::vector<platform::Tone>{{800, 2}, {660, 2}})) << c.title;
    EXPECT_FALSE(Exists("BEAMHEAD")) << c.title;
  }
}

TEST_F(HeadcalcTest, CancelComputesNothing) {
  // All four values are valid, so the missing result is due to Cancel alone.
  Fill({"40", "0", "75", "0"}).Alt('c');
  form_.ShowModal();
  EXPECT_FALSE(form_.result());
  EXPECT_FALSE(Exists("BEAMHEAD"));
}

TEST_F(HeadcalcTest, WithoutTheDataFileTheFormSaysSoAndCloses) {
  std::filesystem::remove("BEAMHEAD.DAT");
  std::string screen;
  // One Enter closes the message; no further key is queued, so the form has to close by itself.
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  form_.ShowModal();
  EXPECT_NE(screen.find("Sorry, heading data file does not exist!"), std::string::npos);
  EXPECT_NE(screen.find("Antenna headings"), std::string::npos);
  EXPECT_FALSE(form_.loaded());
}

TEST_F(HeadcalcTest, WholeScreen) {
  std::string screen;
  // The copy is taken before Escape, while the form is still on the screen.
  term().Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); }).Key(key::kEscape);
  form_.ShowModal();
  // As it first shows, the focus in LatDegrees.
  EXPECT_TRUE(test_support::ScreenMatchesFile(screen, "vandrell/tests/screens/headcalc.txt"));
}

}  // namespace
}  // namespace kesto::vandrell
