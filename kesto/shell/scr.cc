/*
 * Lets the operator step the screen colours and see the effect at once. Clicks change the live
 * screen elements or this form's background, and nothing is stored until Finished asks. Yes copies
 * the live colours into the control record, while No reads that record again and lays its colours
 * over the trial ones.
 */
#include "kesto/shell/scr.h"

#include "kesto/shell/colour_table.h"
#include "logdata/control_record.h"
#include "platform/terminal/colours.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/label.h"
#include "platform/forms/scroll_bar.h"

namespace kesto::shell {
namespace {

constexpr int kWindowBg = -1;  // the "G" button steps the form, not an element

struct ColourButton {
  const char* name;
  const char* caption;
  int element;
};
constexpr ColourButton kButtons[] = {
    {"A", "&A Border BG  ", 1},       {"B", "&B Border FG", 2},  {"C", "&C Button FG", 4},
    {"D", "&D Disabled FG", 8},       {"E", "&E Title BG", 16},  {"F", "&F Title FG", 17},
    {"G", "&G Window BG", kWindowBg}, {"H", "&H Access Ltr", 0}, {"I", "&I Scroll Bar BG", 13},
    {"J", "&J Scroll Bar FG", 14},
};

}  // namespace

int NextColour(int colour) {
  int next = colour + 1;
  // 15 gives 16 and wraps to 0; -1 also gives 0, so an unset colour enters the cycle at its start.
  return next < 0 || next > 15 || colour < 0 ? 0 : next;
}

// Leaves the control record as the log's current record, so a contact being held there is
// replaced.
void ApplyStoredColours(session::Session& session) {
  session.log.ReadRecord(1);
  ApplyColourTable(session.log.current(), session.colours);
}

Scr::Scr(session::Session& session) : Form("Scr"), session_(session) {
  SetCaption(" Screen change ");
  SetGeometry(1, 10, 23, 60);
}

void Scr::Create() {
  using platform::Bounds;
  int row = 1;
  for (const ColourButton& b : kButtons) {
    auto& button = Add<platform::Button>(b.name, Bounds{row, 3, 1, 22}, b.caption);
    // Copied into a local so that the handler keeps its own value after the loop has moved on.
    int element = b.element;
    button.on_click = [this, element] {
      if (element == kWindowBg) {
        SetBackColour(NextColour(back_colour()));
      } else {
        platform::SetElementColour(element, NextColour(platform::ElementColour(element)));
      }
      ShowPrompt();
      Refresh();
    };
    // The ten buttons fill rows 1 to 10, which leaves row 12 free for ZapIt.
    row += 1;
  }
  A = static_cast<platform::Button*>(Find("A"));
  A->on_got_focus = [this] { ShowPrompt(); };
  auto& zap = Add<platform::Button>("ZapIt", Bounds{12, 3, 1, 22}, "&Z Finished");
  zap.on_click = [this] { Finished(); };
  Add<platform::Label>("Label1", Bounds{14, 3, 1, 56},
                       "Enter choice by pressing Alt-letter, click on button or");
  Add<platform::Label>("Label2", Bounds{15, 3, 1, 56}, "tab to button and press <Enter>");
  auto& bar = Add<platform::ScrollBar>("VScroll1", Bounds{1, 40, 9, 1});
  bar.SetTabStop(false);
  auto& disabled = Add<platform::Button>("Command1", Bounds{11, 34, 1, 12}, "Disabled");
  disabled.SetEnabled(false);
}

void Scr::Load() {
  SetBackColour(session_.form_back_colour());
  // No button changes the text colour; starting from its entry lets a save
  // keep it instead of storing "not set".
  SetForeColour(session_.form_text_colour());
}

void Scr::ShowPrompt() { PrintAt(17, 3, "Click button or press ALT and hi-lighted character"); }

void Scr::Finished() {
  int answer = platform::MessageBox("Do you want to save your color changes?", platform::kMbYesNo,
                                    "Screen colors");
  logdata::LogFile& log = session_.log;
  if (answer == platform::kAnswerYes) {
    // Read afresh so that the fields of the control record other than the colours are written back
    // unchanged.
    log.ReadRecord(1);
    logdata::LogRecord& control = log.current();
    for (int i = 0; i < platform::kColourElementCount; ++i)
      logdata::SetColourEntry(control, i, platform::ElementColour(i));
    // These two come from this form, not from a screen element: G has stepped the background here,
    // and the text colour is the one Load set.
    logdata::SetColourEntry(control, session::kFormTextColour, fore_colour());
    logdata::SetColourEntry(control, session::kFormBackColour, back_colour());
    log.WriteControlRecord();
  } else {
    // The clicks have already changed the live elements, so closing the form alone would leave the
    // trial colours on the screen.
    ApplyStoredColours(session_);
  }
  Unload();
}

}  // namespace kesto::shell
