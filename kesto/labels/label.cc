/*
 * Drives one label run from the focus of the name box. Load clears the state; the first focus asks
 * the questions that create output_ and then selection_, and each focus, the first included, pulls
 * the next contact from selection_ and fills the boxes. Print and Skip advance simply by putting
 * the focus back on that box. The mode chosen comes back through session_.form_state, and the
 * contact shown is the session log's current record, which Next has just read.
 */
#include "kesto/labels/label.h"

#include "kesto/labels/label_proposal.h"
#include "kesto/labels/labelmod.h"
#include "kesto/output/labelout.h"
#include "platform/devices/callbook.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/input_line.h"

namespace kesto::labels {
namespace {

namespace fs = session::form_state;
using platform::Bounds;

// A stored call has 12 characters (portable calls like VP2E/DL1ABC).
constexpr std::size_t kLongestCallAnswer = 12;
constexpr std::size_t kLongestDateAnswer = 10;  // mm/dd/yyyy

std::string AskCall() {
  return platform::InputLine("Enter call sign for which you want label", "Print label", "",
                             kLongestCallAnswer);
}

std::string AskDate() {
  return platform::InputLine(
      "Enter date\r\n\nAcceptable formats are:\r\n   mm/dd/yy\r\n   mm-dd-yy\r\n   mmddyy",
      "Labels by date", "", kLongestDateAnswer);
}

}  // namespace

Label::Label(session::Session& session) : Form("Label"), session_(session) {
  SetCaption("[ Print mailing labels ]");
  SetGeometry(2, 6, 20, 68);
}

void Label::Create() {
  using platform::TextBox;
  auto box = [this](const char* name, int row, const char* caption, int width) {
    Add<platform::Label>(std::string(name) + "Caption", Bounds{row, 2, 1, 10}, caption);
    TextBox* b = &Add<TextBox>(name, Bounds{row, 13, 1, width + 2});
    b->SetMaxLength(width);
    return b;
  };
  UserName = box("UserName", 8, "Name", kLabelLineWidth);
  Address = box("Address", 10, "Address", kLabelLineWidth);
  CityState = box("CityState", 12, "City, St", kLabelLineWidth);
  ZipCode = box("ZipCode", 14, "Zip", kZipWidth);
  Label1 = &Add<platform::Label>("Label1", Bounds{1, 2, 1, 26}, "[ Log File information ]");
  Help = &Add<platform::TextArea>("Help", Bounds{2, 2, 4, 64});
  DoneButton = &Add<platform::Button>("DoneButton", Bounds{16, 6, 1, 14}, "&Print it");
  SkipButton = &Add<platform::Button>("SkipButton", Bounds{16, 26, 1, 14}, "&Skip");
  CancelButton = &Add<platform::Button>("CancelButton", Bounds{16, 46, 1, 14}, "&Exit");

  // Any return to the name box advances, whatever moved the focus there. The flag is set before
  // the questions, so they are asked once per Load, and a cancelled set-up unloads before ShowNext
  // could use a null selection_.
  UserName->on_got_focus = [this] {
    if (!set_up_) {
      set_up_ = true;
      if (!SetUpRun()) return Unload();
    }
    ShowNext();
  };
  DoneButton->on_click = [this] { PrintLabel(); };
  SkipButton->on_click = [this] { UserName->SetFocus(); };
  CancelButton->on_click = [this] { EndRun(); };
  SetCancelButton(CancelButton);
}

void Label::Load() {
  SetBackColour(session_.form_back_colour());
  set_up_ = false;
  output_.reset();
  selection_.reset();
  Help->SetEnabled(false);
}

bool Label::OpenOutput() {
  for (;;) {
    switch (output::AskOutput(session_.form_state, session_.form_back_colour())) {
      case output::labelout::kPrinter:
        platform::MessageBox("Label output will be to your PRINTER", platform::kMbOk,
                             "Label Output");
        output_ = LabelOutput::ToPrinter();
        if (output_) return true;
        // Asked again: the operator may switch the printer on, or choose the file.
        platform::MessageBox("Open failure of your printer", platform::kMbOk, "Label Output");
        // Leaves the switch but not the loop, so the output question comes up again.
        break;
      case output::labelout::kDisk:
        platform::MessageBox("Label output will be to file `LABELS'", platform::kMbOk,
                             "Label Output");
        output_ = LabelOutput::ToDisk();
        return true;
      default:
        return false;
    }
  }
}

bool Label::SetUpRun() {
  if (!OpenOutput()) return false;
  Labelmod mode(session_);
  mode.ShowModal();
  if (session_.form_state == fs::kLabelsCancelled) {
    output_->Abandon();
    output_.reset();
    return false;
  }
  SelectionQuestions questions{
      AskCall, AskDate,
      [] { platform::MessageBox("Invalid date entered!", platform::kMbOk, "Labels by date"); },
      [] { platform::MessageBox("End of file", platform::kMbOk, "Labels by date"); }};
  // In the by-call mode this constructor already asks for the call sign, so it has to wait until
  // the mode is known and a cancel has been dealt with. The mode is passed by value: later changes
  // to form_state do not reach the selection.
  selection_ = std::make_unique<LabelSelection>(session_.log, session_.form_state, questions);
  return true;
}

void Label::ShowNext() {
  if (!selection_->Next()) {
    platform::MessageBox("End of file", platform::kMbOk, "Label print");
    return EndRun();
  }
  const logdata::LogRecord& record = session_.log.current();
  Help->SetText(RecordSummary(record));
  LabelLines lines = ProposeLabel(record, session_.CallBook());
  UserName->SetText(lines.name);
  Address->SetText(lines.address);
  CityState->SetText(lines.city_state);
  ZipCode->SetText(lines.zip);
}

// Reads the boxes, not the proposal, so the operator's corrections are what goes out.
void Label::PrintLabel() {
  output_->Write(LabelText(
      LabelLines{UserName->text(), Address->text(), CityState->text(), ZipCode->text()}));
  UserName->SetFocus();
}

// Finish has to come before the reset, because an output destroyed without it leaves the disk file
// uncommitted. "&Exit" ends here too, so labels printed up to then are kept. output_ is null when
// no output was opened.
void Label::EndRun() {
  if (output_ && !output_->Finish()) {
    platform::MessageBox("The printer did not take all the labels", platform::kMbOk,
                         "Label Output");
  }
  output_.reset();
  Unload();
}

}  // namespace kesto::labels
