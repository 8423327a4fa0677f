/*
 * Collects the station's position on a form and runs the heading generation from it. Load clears
 * the previous result and unloads the form when KLAVEN or the data file is not found. Go packs the
 * four field texts and the listing choice into a HeadingRun, shows progress in Status while
 * GenerateHeadings works, and keeps the outcome in result_, which ReportOutcome turns into
 * messages. A refused field or a printer that cannot be opened leaves the form up for another try;
 * the other ends of Go hide it.
 */
#include "vandrell/headcalc.h"

#include <algorithm>

#include "platform/forms/button.h"
#include "platform/devices/child_program.h"
#include "platform/forms/dialogs.h"
#include "platform/files/file_names.h"
#include "platform/forms/label.h"
#include "platform/devices/sound.h"
#include "vandrell/beamhead_dat.h"
#include "vandrell/station_location.h"

namespace kesto::vandrell {
namespace {

using platform::Bounds;

constexpr int kFormWidth = 76;
constexpr int kClientWidth = kFormWidth - 2;
constexpr int kHintRow = 8;  // the ninth row of the form
constexpr const char* kTitle = "Antenna headings";
// The order here is shared: fields_, the captions below and LocationTexts use the same index, and
// the chart prints texts 0 and 1 as latitude, 2 and 3 as longitude. Reordering one means
// reordering them all.
constexpr const char* kFieldNames[4] = {"LatDegrees", "LatMinutes", "LongDegrees", "LongMinutes"};
constexpr const char* kFieldCaptions[4][2] = {{"Latitude", "Degrees"},
                                              {"Latitude", "Minutes"},
                                              {"Longitude", "Degrees"},
                                              {"Longitude", "Minutes"}};
// Problems of BEAMHEAD.DAT shown after a run; the rest are counted.
constexpr std::size_t kProblemsShown = 5;

}  // namespace

Headcalc::Headcalc(std::string user_call, ChildRunner run_child)
    : Form("Headcalc"), user_call_(std::move(user_call)), run_child_(std::move(run_child)) {
  SetGeometry(2, 2, 21, kFormWidth);
  SetCaption("Antenna heading calculations");
}

void Headcalc::AddEntryField(int index, int column) {
  // Each field takes two label numbers: index 0 makes Label1 and Label2, index 3 makes Label7 and
  // Label8, so Label9 is the first one free for Create.
  Add<platform::Label>("Label" + std::to_string(index * 2 + 1), Bounds{2, column, 1, 12},
                       kFieldCaptions[index][0]);
  Add<platform::Label>("Label" + std::to_string(index * 2 + 2), Bounds{3, column, 1, 12},
                       kFieldCaptions[index][1]);
}

void Headcalc::Create() {
  Add<platform::Label>("Label9", Bounds{0, 2, 1, 70}, "Enter information for your location",
                       platform::Label::Align::kCentre);
  constexpr int kColumns[4] = {6, 23, 40, 57};
  for (int i = 0; i < 4; ++i) AddEntryField(i, kColumns[i]);
  for (int i = 0; i < 4; ++i) {
    fields_[i] = &Add<platform::TextBox>(kFieldNames[i], Bounds{5, kColumns[i], 1, 8});
    fields_[i]->SetMaxLength(6);
  }
  // Only the two degrees fields carry a hint, as the sign convention is explained there.
  fields_[0]->on_got_focus = [this] { ShowHint("Latitudes south of equator are negative."); };
  fields_[2]->on_got_focus = [this] {
    ShowHint("Locations east of Prime Meridian (Greenwich) are negative.");
  };
  fields_[0]->on_lost_focus = [this] { ClearHint(); };
  fields_[2]->on_lost_focus = [this] { ClearHint(); };

  Add<platform::Frame>("Frame1", Bounds{10, 6, 5, 24}, "Listing output");
  Option1 = &Add<platform::OptionButton>("Option1", Bounds{11, 8, 1, 18}, "Printer");
  Option2 = &Add<platform::OptionButton>("Option2", Bounds{12, 8, 1, 18}, "Disk file");
  Option3 = &Add<platform::OptionButton>("Option3", Bounds{13, 8, 1, 18}, "None");
  auto& go = Add<platform::Button>("GoButton", Bounds{11, 38, 1, 10}, "&Go");
  auto& cancel = Add<platform::Button>("CancelButton", Bounds{11, 52, 1, 12}, "&Cancel");
  go.on_click = [this] { Go(); };
  cancel.on_click = [this] { Hide(); };
  SetCancelButton(&cancel);

  Add<platform::Label>("Label10", Bounds{16, 6, 1, 12}, "[ Status ]");
  Status = &Add<platform::TextBox>("Status", Bounds{17, 6, 1, 62});
  Status->SetLocked(true);
  Status->SetTabStop(false);
}

void Headcalc::Load() {
  // Cleared before the checks below, so that result() is empty, not left from an earlier run, when
  // the form closes early.
  result_.reset();
  Option3->SetValue(true);
  if (!platform::FindKlaven()) {
    platform::MessageBox("KLAVEN.EXE not found", platform::kMbOk, "");
    Unload();
    return;
  }
  if (!platform::FileExists(kHeadingDataFile)) {
    platform::MessageBox("Sorry, heading data file does not exist!", platform::kMbOk, kTitle);
    Unload();
    return;
  }
}

void Headcalc::ShowHint(const char* text) {
  // The row is blanked first so that a shorter hint leaves no ends of a longer one: the
  // 58-character longitude hint covers columns 8 to 65, the 40-character latitude hint only 17 to
  // 56.
  ClearHint();
  const int length = static_cast<int>(std::string_view(text).size());
  PrintAt(kHintRow, std::max(0, (kClientWidth - length) / 2), text);
}

// Blanks columns 2 to 71. A 70-character hint starts at (74 - 70) / 2 = 2 and is just covered; a
// longer one would leave characters behind.
void Headcalc::ClearHint() { PrintAt(kHintRow, 2, std::string(70, ' ')); }

ListingTarget Headcalc::ChosenTarget() const {
  if (Option1->value()) return ListingTarget::kPrinter;
  if (Option2->value()) return ListingTarget::kDiskFile;
  return ListingTarget::kNone;
}

void Headcalc::Go() {
  LocationTexts texts;
  for (int i = 0; i < 4; ++i) texts[i] = fields_[i]->text();
  // The index of the first refused text picks both the message title and the field that gets the
  // focus; nothing has been written yet.
  if (const std::optional<int> refused = FirstRefusedLocationField(texts)) {
    platform::TwoToneAlarm();
    platform::MessageBox("   Is required!", platform::kMbOk, kLocationFieldTitles[*refused]);
    fields_[*refused]->SetFocus();
    return;
  }
  // Looked up again because Load keeps only the fact that it was there, and the run needs its
  // path.
  const std::optional<std::string> klaven = platform::FindKlaven();
  if (!klaven) {
    platform::MessageBox("KLAVEN.EXE not found", platform::kMbOk, "");
    Hide();
    return;
  }
  HeadingRun run{user_call_, texts, ChosenTarget(), *klaven};
  result_ = GenerateHeadings(
      run,
      [this](std::string_view text) {
        Status->SetText(text);
        Refresh();
      },
      run_child_);
  ReportOutcome(*result_);
}

void Headcalc::ReportOutcome(const HeadingResult& result) {
  switch (result.outcome) {
    case HeadingOutcome::kNoPrinter:
      // Nothing was computed: the operator may choose another listing.
      platform::MessageBox("The printer cannot be opened.", platform::kMbOk, kTitle);
      return;
    case HeadingOutcome::kNoData:
      platform::MessageBox("Sorry, heading data file does not exist!", platform::kMbOk, kTitle);
      break;
    case HeadingOutcome::kSortFailed:
      platform::MessageBox("KLAVEN could not sort the heading table (exit code " +
                               std::to_string(result.sort_status) +
                               ").\r\nThe heading files are unchanged.",
                           platform::kMbOk, kTitle);
      break;
    case HeadingOutcome::kTableDamaged:
      platform::MessageBox(
          "The sorted heading table is not complete.\r\nThe heading files are unchanged.",
          platform::kMbOk, kTitle);
      break;
    case HeadingOutcome::kDuplicateKey:
      platform::MessageBox("Add key failed", platform::kMbOk, "");
      break;
    case HeadingOutcome::kBuilt:
      break;
  }
  // Kept apart from the outcome: the chart is finished before the sort starts, so it can fail in a
  // run that builds the files as well as in one that does not.
  if (result.listing_failed) {
    platform::MessageBox("The listing could not be printed completely.", platform::kMbOk, kTitle);
  }
  if (!result.problems.empty()) {
    std::string text = "BEAMHEAD.DAT entries skipped:";
    for (std::size_t i = 0; i < result.problems.size() && i < kProblemsShown; ++i) {
      text += "\r\n" + result.problems[i];
    }
    // With 7 problems, five are listed and the last line reads "and 2 more"; with exactly 5 there
    // is no such line.
    if (result.problems.size() > kProblemsShown) {
      text += "\r\nand " + std::to_string(result.problems.size() - kProblemsShown) + " more";
    }
    platform::MessageBox(text, platform::kMbOk, kTitle);
  }
  Hide();
}

}  // namespace kesto::vandrell
