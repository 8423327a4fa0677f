/*
 * Edits a report definition as a table of lines, then formats, saves and runs it. The first focus
 * on the list calls Open, which lets Prfiles choose between a new definition and an existing file
 * and fills table_. Line edits work on table_ and refresh the list from it; the table keeps its 50
 * entries, while shown_ says how many are listed. Finish passes the options through Prformat,
 * writes the file if there is a name, and starts Prgenit. Data travels to and from the other forms
 * through slots in the session, so a slot is filled before its form is shown and read after it
 * closes.
 */
#include "kesto/reports/prlist.h"

#include <algorithm>

#include "kesto/reports/definition_line_text.h"
#include "kesto/reports/handover.h"
#include "kesto/reports/predit.h"
#include "kesto/reports/prfiles.h"
#include "kesto/reports/prformat.h"
#include "kesto/reports/prgenit.h"
#include "logdata/text_helpers.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"

namespace kesto::reports {

using platform::Bounds;
namespace fs = session::form_state;

ReportOptions NewDefinitionOptions() {
  ReportOptions o;
  o.headings = 1;
  o.border = kSingleHorizontal;
  o.horizontal = 'N';
  o.vertical = kSingleVertical;
  o.page = 'Y';
  o.form_feeds = 'Y';
  return o;
}

Prlist::Prlist(session::Session& session) : Form("Prlist"), session_(session) {
  SetCaption("Report definition");
  SetGeometry(1, 2, 23, 76);
}

void Prlist::Create() {
  // The list comes first in the tab order: its first focus opens the file
  // choice.
  List1 = &Add<platform::ListBox>("List1", Bounds{2, 1, 15, 72});
  NewLineButton = &Add<platform::Button>("NewLineButton", Bounds{19, 2, 1, 14}, "&New line");
  DeleteLineButton =
      &Add<platform::Button>("DeleteLineButton", Bounds{19, 20, 1, 15}, "&Delete line");
  FinishedButton = &Add<platform::Button>("FinishedButton", Bounds{19, 39, 1, 14}, "&Finished");
  CancelButton = &Add<platform::Button>("CancelButton", Bounds{19, 57, 1, 12}, "&Exit");
  Label1 =
      &Add<platform::Label>("Label1", Bounds{1, 1, 1, 72}, "Line  Field    Len  Sort Op   Value");
  Label2 =
      &Add<platform::Label>("Label2", Bounds{17, 1, 1, 72},
                            "Press <Enter> or <Double-click> on line to edit high-lighted line");

  List1->on_got_focus = [this] {
    if (opened_) return;
    // Set before Open, which shows a modal form; when the focus returns to the list, the file
    // choice must not open again.
    opened_ = true;
    Open();
  };
  List1->on_double_click = [this] { EditLine(); };
  List1->on_key_press = [this](int& key) {
    const int typed = key;
    // Every key is taken out of the list's hands, so typing cannot act on the list itself; Enter
    // edits and the rest beep.
    key = 0;
    if (typed == platform::key::kEnter)
      EditLine();
    else
      platform::Beep();
  };
  NewLineButton->on_click = [this] { NewLine(); };
  DeleteLineButton->on_click = [this] { DeleteLine(); };
  FinishedButton->on_click = [this] { Finish(); };
  CancelButton->on_click = [this] { Unload(); };
  SetCancelButton(CancelButton);
}

void Prlist::Load() {
  SetBackColour(session_.form_back_colour());
  opened_ = false;
  table_.assign(kEditorLines, DefinitionLine{});
  options_ = NewDefinitionOptions();
  name_.clear();
  shown_ = 0;
}

void Prlist::Open() {
  Prfiles files(session_);
  files.ShowModal();
  switch (session_.form_state) {
    case fs::kPrfilesNew:
      table_[0] = NewDefinitionLine();
      shown_ = 1;
      break;
    case fs::kPrfilesChosen: {
      // The name is kept even if the file cannot be read. The table then stays blank, and Finish
      // saves under this name without asking for one.
      name_ = logdata::TrimBoth(DefinitionNameSlot(session_));
      std::optional<ReportDefinition> d = ReadDefinitionFile(name_ + ".rdf", kEditorLines);
      if (d) {
        options_ = d->options;
        // std::copy does not check the target's size, so the lines read must not outnumber the
        // table; kEditorLines is passed as the limit for that reason. Entries after the last line
        // read keep the blank value from Load.
        std::copy(d->lines.begin(), d->lines.end(), table_.begin());
        if (d->lines_left_out > 0) {
          platform::MessageBox("The definition holds more than " + std::to_string(kEditorLines) +
                                   " lines; " + std::to_string(d->lines_left_out) +
                                   " were left out.",
                               platform::kMbOk, "");
        }
      }
      // An existing definition lists the whole table, blank entries included, whereas a new one
      // starts with one entry and grows.
      shown_ = static_cast<int>(kEditorLines);
      break;
    }
    default:
      Unload();
      return;
  }
  ShowList(0);
}

void Prlist::ShowList(int highlighted) {
  List1->Clear();
  for (int i = 0; i < shown_; ++i) List1->AddItem(ListEntry(table_[static_cast<std::size_t>(i)]));
  // With an empty list the upper bound would be -1, below the lower one, which std::clamp does not
  // allow. Deleting the last of five entries asks for index 4 and gets 3.
  if (shown_ > 0) List1->SetListIndex(std::clamp(highlighted, 0, shown_ - 1));
  Refresh();
}

void Prlist::EditLine() {
  const int i = List1->list_index();
  if (i < 0 || i >= shown_) return;
  // PrEdit picks the line up from the session and leaves its answer there, so the entry is
  // replaced after the form closes, whichever way it was left.
  PutLineHandover(session_, table_[static_cast<std::size_t>(i)]);
  PrEdit editor(session_);
  editor.ShowModal();
  table_[static_cast<std::size_t>(i)] = TakeLineHandover(session_);
  List1->SetList(i, ListEntry(table_[static_cast<std::size_t>(i)]));
  List1->SetListIndex(i);
  Refresh();
}

// Line 50 in use would be pushed out of the table: refused instead.
void Prlist::NewLine() {
  if (table_.back().field_code != 0) {
    platform::Beep();
    return;
  }
  // On an empty entry past the last line the new line goes right after the
  // last one: no empty entry is left before it.
  int i = std::max(List1->list_index(), 0);
  // Stops at the first blank entry above the highlight, since setting i to k ends the loop. With
  // lines in entries 0 to 4 and the highlight on 9, i becomes 5.
  for (int k = 0; k < i; ++k)
    if (table_[static_cast<std::size_t>(k)] == DefinitionLine{}) i = k;
  // Insert and pop_back belong together: the table is 51 long in between and 50 again afterwards.
  // The check at the top ensures that the entry dropped has no field code.
  table_.insert(table_.begin() + i, NewDefinitionLine());
  table_.pop_back();
  shown_ = std::min(shown_ + 1, static_cast<int>(kEditorLines));
  ShowList(i);
  List1->SetFocus();
}

void Prlist::DeleteLine() {
  const int i = List1->list_index();
  if (i < 0 || i >= shown_) return;
  table_.erase(table_.begin() + i);
  // A blank entry at the end makes up for the erased one and keeps the table at 50.
  table_.emplace_back();
  // A full list of 50 stays that long and shows the new blank entry. A shorter one shrinks, but
  // not below one, so deleting the sole entry leaves a blank one to edit.
  if (shown_ < static_cast<int>(kEditorLines) && shown_ > 1) --shown_;
  ShowList(i);
  List1->SetFocus();
}

// Returns once name_ holds a valid name. An empty answer repeats the question without a message;
// an invalid one explains the rule first.
bool Prlist::AskName() {
  for (;;) {
    const std::string answer =
        logdata::TrimBoth(platform::InputBox("Enter definition file name", "", ""));
    if (answer.empty()) continue;
    if (DefinitionNameValid(answer)) {
      name_ = answer;
      return true;
    }
    platform::MessageBox(
        "A definition name is a file name of up to 13 characters, without "
        "\"/\", \"\\\" or \"..\"",
        platform::kMbOk, "");
  }
}

void Prlist::Finish() {
  // Looks through the whole table, not just the listed entries. Without a sort field the editor
  // stays open with its lines intact.
  const bool sorted = std::any_of(table_.begin(), table_.end(),
                                  [](const DefinitionLine& l) { return l.sort_number != 0; });
  if (!sorted) {
    platform::MessageBox("You must define at least 1 sort field", platform::kMbOk, "");
    return;
  }
  PutOptionsHandover(session_, options_);
  Prformat format(session_);
  format.ShowModal();
  options_ = TakeOptionsHandover(session_, options_);

  // A definition opened from a file already has a name and is saved without a question; a new one
  // is saved if the operator agrees and names it.
  if (name_.empty() && platform::MessageBox("Do you want to save this report definition",
                                            platform::kMbYesNo, "") == platform::kAnswerYes) {
    AskName();
  }
  if (!name_.empty()) {
    ReportDefinition definition;
    definition.options = options_;
    definition.lines = table_;
    WriteDefinitionFile(name_, definition);
  }
  // Set last, right before the generator loads and reads it.
  SetDefinitionNameSlot(session_, name_);
  Prgenit generator(session_);
  generator.ShowModal();
  Unload();
}

}  // namespace kesto::reports
