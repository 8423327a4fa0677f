/*
 * Lets the user page through the log in record order, starting at a date. The first focus of the
 * list asks for the date, FindDate turns it into a record number, and FillPage shows the records
 * from there. After that the row shown at index i is record top_ + i, and the key, scroll and edit
 * handlers all count on this. Reading a row goes through the log's single current record, which
 * the date dialog also uses to hand over its text, so the order of reads matters.
 */
#include "kesto/browse/brwsdate.h"

#include <algorithm>

#include "kesto/browse/browse_layout.h"
#include "kesto/browse/brwsedat.h"
#include "kesto/browse/date_key.h"
#include "kesto/browse/record_edit.h"
#include "kesto/browse/row_text.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"

namespace kesto::browse {
namespace {

namespace key = platform::key;

constexpr const char* kTitle = "Browse Log File";

namespace fs = session::form_state;

// Reads the record into the log's current record, so whatever stood there is overwritten.
std::string DateOf(session::Session& session, std::int32_t record) {
  ReadContact(session, record);
  return RecordDateKey(session.log.current());
}

}  // namespace

// Needs the records in date order. The halving lands on some record near or on the date, the steps
// back find a record before it, and the last loop moves forward to the first match. With count 10
// and the wanted date on records 5 to 10, the halving hits 6, the steps back try 5 and then 3, the
// gap is halved at 4, and the last loop moves from 4 to 5.
std::int32_t FindDate(session::Session& session, const std::string& key, std::int32_t count) {
  // Without contacts the answer is record 2 although it does not exist; RowOf shows it as a blank
  // row.
  if (count < 2) return 2;
  const std::string wanted = WithCentury(key);
  std::int32_t low = 2, high = count;
  std::int32_t middle = -1;
  while (true) {
    std::int32_t next = (low + high) / 2;
    // The bounds are set to middle itself, so they close in on neighbours and the same middle
    // comes up again; without this test the loop would not end.
    if (next == middle) break;
    middle = next;
    std::string date = DateOf(session, middle);
    if (date == wanted) break;
    if (wanted < date)
      high = middle;
    else
      low = middle;
  }
  // Back to the last record before the date; record 1 is the control record,
  // so the search stops at record 2. A big log holds thousands of contacts a
  // day, kept together in date order: rather than one record at a time, go
  // back in doubling steps to a record before the date, then halve the gap.
  std::int32_t r = middle;
  if (r > 2 && DateOf(session, r) >= wanted) {
    std::int32_t at_or_after = r;  // a record not before the date
    std::int32_t before = r;       // one before it, or record 2
    for (std::int32_t step = 1;; step *= 2) {
      before = std::max<std::int32_t>(2, at_or_after - step);
      if (before == 2 || DateOf(session, before) < wanted) break;
      at_or_after = before;
    }
    while (at_or_after - before > 1) {
      std::int32_t probe = before + (at_or_after - before) / 2;
      if (DateOf(session, probe) < wanted)
        before = probe;
      else
        at_or_after = probe;
    }
    r = before;
  }
  while (r < count && DateOf(session, r) < wanted) ++r;
  // A date later than every record ends at count, because the loop stops there without comparing
  // that record.
  return r;
}

BrwsDate::BrwsDate(session::Session& session) : Form("BrwsDate"), session_(session) {
  SetCaption(kTitle);
  SetGeometry(kFormTop, kFormLeft, kFormHeight, kFormWidth);
}

void BrwsDate::Create() {
  VScroll1 = &Add<platform::ScrollBar>("VScroll1", kScrollBounds);
  List1 = &Add<platform::ListBox>("List1", kListBounds);
  Label1 = &Add<platform::Label>("Label1", kDateHelpBounds, kDateHelpLine);
  List1->on_got_focus = [this] { FirstFocus(); };
  List1->on_key_down = [this](int& k, int modifiers) { KeyDown(k, modifiers); };
  List1->on_key_press = [this](int& k) { KeyPress(k); };
  List1->on_double_click = [this] { View(); };
  VScroll1->on_change = [this] { ScrollChanged(); };
}

void BrwsDate::Load() {
  session_.form_state = fs::kBrowseOpened;
  SetCaption(kTitle);
  SetBackColour(session_.form_back_colour());
  count_ = session_.log.RecordCount();
  VScroll1->SetRange(1, std::max(1, count_));
  VScroll1->SetLargeChange(PageRows());
  VScroll1->SetEnabled(false);
  opened_ = false;
}

void BrwsDate::FirstFocus() {
  if (opened_) return;
  // Set before the dialog opens, so a focus event that comes during or after it does not ask
  // again.
  opened_ = true;
  top_ = 1;
  SetCaption(kTitle);
  VScroll1->SetValue(1);
  if (!AskDate()) {
    Hide();
    return;
  }
  FillPage();
  List1->SetListIndex(0);
  VScroll1->SetEnabled(true);
}

bool BrwsDate::AskDate() {
  while (true) {
    // The dialog answers through form_state, so the value of this window is put aside and
    // restored, whatever the answer.
    std::int16_t saved = session_.form_state;
    {
      Brwsedat ask(session_);
      ask.ShowModal();
    }
    std::int16_t answer = session_.form_state;
    session_.form_state = saved;
    if (answer != fs::kDateOk) return false;
    // Copied out before the search, because FindDate reads records over the Qth that holds the
    // typed text.
    std::string typed = logdata::GetText(session_.log.current(), logdata::field::Qth);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    // Ok with an empty field means the first contact.
    if (typed.empty()) {
      SetTop(2);
      return true;
    }
    std::optional<std::string> key = DateKeyFromText(typed);
    if (key) {
      SetTop(FindDate(session_, *key, count_));
      return true;
    }
    platform::Beep();
    platform::MessageBox("Invalid response - try again", platform::kMbOk, "Browse by date");
  }
}

void BrwsDate::SetTop(std::int32_t top) {
  top_ = top;
  VScroll1->SetValue(top_);
}

std::string BrwsDate::RowOf(std::int32_t record) {
  // Numbers outside the contacts give a blank row, so FillPage can fill the page to its full
  // height and row numbers keep matching record numbers near the end of the log.
  if (record < 2 || record > count_) return " ";
  ReadContact(session_, record);
  return RowText(session_.log.current());
}

void BrwsDate::FillPage() {
  int selected = List1->list_index();
  List1->Clear();
  for (int i = 0; i < PageRows(); ++i) List1->AddItem(RowOf(top_ + i));
  if (selected >= 0) List1->SetListIndex(selected);
}

void BrwsDate::Message(const char* text) {
  platform::TwoToneAlarm();
  platform::MessageBox(text, platform::kMbOk, "Browse error");
}

void BrwsDate::Up() {
  if (top_ <= 2) {
    Message(kBeginningMessage);
    return;
  }
  SetTop(top_ - 1);
  List1->RemoveItem(List1->ListCount() - 1);
  List1->AddItem(RowOf(top_), 0);
  List1->SetListIndex(0);
}

void BrwsDate::Down() {
  int last_row = List1->ListCount() - 1;
  if (top_ + last_row + 1 > count_) {
    Message(kEndMessage);
    return;
  }
  SetTop(top_ + 1);
  List1->RemoveItem(0);
  // top_ has already moved on, so this is the record after the old last row: with top 2 and 16
  // rows, records 2 to 17 are shown, top becomes 3 and record 18 is added.
  List1->AddItem(RowOf(top_ + last_row));
  List1->SetListIndex(last_row);
}

void BrwsDate::ToggleDelete() {
  int row = List1->list_index();
  if (row < 0) return;
  std::int32_t record = top_ + row;
  if (record < 2 || record > count_) return;
  ToggleDeleteMark(session_, record);
  // The new row text is built from the current record, so nothing may read another record between
  // the toggle and this line.
  List1->SetList(row, RowText(session_.log.current()));
  if (row + 1 < List1->ListCount())
    List1->SetListIndex(row + 1);
  else
    Down();
}

void BrwsDate::View() {
  int row = List1->list_index();
  if (row < 0) return;
  std::int32_t record = top_ + row;
  if (record < 2 || record > count_) return;
  ViewAndEdit(session_, record, editor_);
  List1->SetList(row, RowText(session_.log.current()));
  List1->SetListIndex(row);
}

// The largest top is the one that puts the last record on the last row: 100 records and 16 rows
// give 85. A log shorter than a page gives a smaller number, which the lower bound raises to 2.
void BrwsDate::ScrollChanged() {
  // The bar runs from 1; record 1 is the control record, never a row.
  std::int32_t top = std::min<std::int32_t>(VScroll1->value(), count_ - PageRows() + 1);
  SetTop(std::max<std::int32_t>(top, 2));
  FillPage();
  List1->SetFocus();
}

void BrwsDate::KeyDown(int& k, int modifiers) {
  int code = k;
  if (modifiers & platform::kAlt) {
    k = 0;
    if (code == 'd' || code == 'D') ToggleDelete();
    return;
  }
  int row = List1->list_index();
  int last_row = List1->ListCount() - 1;
  switch (code) {
    // Inside the page k is left as it is, so the list can move its own selection; at the edge the
    // key is cleared and the page is scrolled by one record instead.
    case key::kUp:
      if (row <= 0) {
        k = 0;
        Up();
      }
      return;
    case key::kDown:
      if (row >= last_row) {
        k = 0;
        Down();
      }
      return;
    case key::kPageUp:
      if (top_ - PageRows() < 2) {
        Message(kBeginningMessage);
        SetTop(2);
      } else {
        SetTop(top_ - PageRows());
      }
      break;
    case key::kPageDown:
      // At the end top_ stays where it is, and the same page is filled again after the message.
      if (top_ + PageRows() > count_)
        Message(kEndMessage);
      else
        SetTop(top_ + PageRows());
      break;
    case key::kHome:
      SetTop(2);
      FillPage();
      List1->SetListIndex(0);
      k = 0;
      return;
    case key::kEnd:
      // With 10 records and 16 rows top_ becomes 2 and the selected row is 10 - 2 = 8, which is
      // record 10; the rows below it are blank.
      SetTop(std::max<std::int32_t>(2, count_ - PageRows() + 1));
      FillPage();
      // The last contact is selected, as Home selects the first.
      List1->SetListIndex(std::clamp<int>(count_ - top_, 0, PageRows() - 1));
      k = 0;
      return;
    default:
      k = 0;
      return;
  }
  k = 0;
  FillPage();
}

void BrwsDate::KeyPress(int& k) {
  int code = k;
  k = 0;
  if (code == key::kEscape) {
    SetCaption(kTitle);
    // Esc does not close the window by itself: it asks for another date, and cancelling that
    // question hides the window.
    if (!AskDate()) {
      Hide();
      return;
    }
    FillPage();
    List1->SetListIndex(0);
    return;
  }
  if (code == key::kEnter || code == ' ') View();
  // Typed characters have no meaning in the date browse.
}

}  // namespace kesto::browse
