// The antenna-heading question at the end of the setup: which form of it is
// asked, its default button, and Headcalc on Yes.
#include "vandrell/heading_question.h"

#include <gtest/gtest.h>

#include "platform/forms/dialogs.h"
#include "vandrell/setup_flow.h"
#include "vandrell/tests/scripted_ui.h"
#include "vandrell/tests/setup_dir.h"

namespace kesto::vandrell {
namespace {

using HeadingQuestionTest = SetupDirTest;

// Re-calculation is offered only when table and index are both there; with the table alone, the
// first form is asked and its first button stays the default. The rows mix upper and lower case,
// so "Beamhead" must count as BEAMHEAD.
TEST_F(HeadingQuestionTest, TheQuestionFollowsTheFilesPresent) {
  const struct {
    const char* what;
    std::vector<const char*> files;
    int answer;  // 0: nothing is asked
    const char* question;
    int style;
    bool headcalc;
  } cases[] = {
      {"no BEAMHEAD.DAT", {"BEAMHEAD", "BEAMHEAD.IDX"}, 0, nullptr, 0, false},
      {"the list only, Yes",
       {"BEAMHEAD.DAT"},
       platform::kAnswerYes,
       "Message Antenna headings: Do you want to calculate antenna headings",
       platform::kMbYesNo,
       true},
      {"the list only, No",
       {"beamhead.dat"},
       platform::kAnswerNo,
       "Message Antenna headings: Do you want to calculate antenna headings",
       platform::kMbYesNo,
       false},
      {"a table without index",
       {"BEAMHEAD.DAT", "BEAMHEAD"},
       platform::kAnswerYes,
       "Message Antenna headings: Do you want to calculate antenna headings",
       platform::kMbYesNo,
       true},
      {"table and index made, Yes",
       {"BEAMHEAD.DAT", "Beamhead", "beamhead.idx"},
       platform::kAnswerYes,
       "Message Antenna headings: Do you want to re-calculate antenna headings",
       platform::kMbYesNo | platform::kMbDefaultSecond,
       true},
      {"table and index made, No",
       {"BEAMHEAD.DAT", "BEAMHEAD", "BEAMHEAD.IDX"},
       platform::kAnswerNo,
       "Message Antenna headings: Do you want to re-calculate antenna headings",
       platform::kMbYesNo | platform::kMbDefaultSecond,
       false},
  };
  for (const auto& c : cases) {
    // The rows share one directory, and a file left from the row before would change which form is
    // asked.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove(entry.path());
    }
    // One byte is enough, since the question depends on which files exist and not on what they
    // hold.
    for (const char* file : c.files) WriteBytes(file, {'x'});
    ScriptedUi ui;
    // Without a scripted answer, an unexpected question fails inside ScriptedUi as well.
    if (c.answer) ui.answers.push_back(c.answer);
    OfferHeadingCalculation(ui, "W1AW  ");
    if (!c.question) {
      EXPECT_TRUE(ui.shown.empty()) << c.what;
      continue;
    }
    ASSERT_FALSE(ui.shown.empty()) << c.what;
    EXPECT_EQ(ui.shown[0], c.question) << c.what;
    EXPECT_EQ(ui.styles[0], c.style) << c.what;
    // The two trailing spaces of the call must reach Headcalc untrimmed.
    EXPECT_EQ(ui.Count("Headcalc W1AW  "), c.headcalc ? 1 : 0) << c.what;
  }
}

TEST_F(HeadingQuestionTest, AskedAfterTheSettingsAreStoredAndBeforeTheThanks) {
  // The list is put only in the directory named by KESTO_DATA_DIR, not in the working directory,
  // so the question depends on setup finding it there.
  WriteBytes(reference_dir_ / "BEAMHEAD.DAT", {'b'});
  ScriptedUi ui;
  ui.calls.push_back("W1AW");
  ui.inputs.push_back("-5");
  ui.answers.push_back(platform::kAnswerYes);
  ASSERT_EQ(RunSetup(ui), SetupEnd::kStored);
  // Stepping back three lines needs at least three shown; the ASSERT above stops a setup that
  // ended early.
  const std::vector<std::string> tail(ui.shown.end() - 3, ui.shown.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "Message Antenna headings: Do you want to calculate antenna headings",
                      "Headcalc W1AW", "Message : Thanks for using KESTO."}));
}

}  // namespace
}  // namespace kesto::vandrell
