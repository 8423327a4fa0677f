/*
 * Shows the log in the order of one index family, by call, name or QTH, a page at a time. Index
 * entries give the order and the record numbers, and the log gives the text. rows_ holds the entry
 * behind each list row, with top_ and bottom_ as its ends, and has to change together with List1.
 * The index keeps one position of its own, so a walk first puts it on a known entry and then
 * steps. Typed characters build a search text that picks a new top entry; moving, viewing or
 * deleting clears it.
 */
#include "kesto/browse/index_browse.h"

#include <algorithm>
#include <cctype>

#include "index/log_keys.h"
#include "kesto/browse/browse_layout.h"
#include "kesto/browse/record_edit.h"
#include "kesto/browse/row_text.h"
#include "logdata/text_helpers.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"

namespace kesto::browse {
namespace {

namespace key = platform::key;
using logdata::LogRecord;

constexpr std::size_t kTextSearchMax = 8;

std::string Upper(const std::string& text) { return logdata::UpperCase(text); }

}  // namespace

namespace fs = session::form_state;

IndexBrowse::IndexBrowse(session::Session& session, std::string name, IndexBrowseStyle style)
    : Form(std::move(name)), session_(session), style_(std::move(style)) {
  SetCaption("Browse Log File");
  SetGeometry(kFormTop, kFormLeft, kFormHeight, kFormWidth);
}

void IndexBrowse::Create() {
  VScroll1 = &Add<platform::ScrollBar>("VScroll1", kScrollBounds);
  List1 = &Add<platform::ListBox>("List1", kListBounds);
  Label1 = &Add<platform::Label>("Label1", kHelpBounds, style_.help_line);
  List1->on_got_focus = [this] { FirstFocus(); };
  List1->on_key_down = [this](int& k, int modifiers) { KeyDown(k, modifiers); };
  List1->on_key_press = [this](int& k) { KeyPress(k); };
  List1->on_double_click = [this] { View(); };
  // In the name and QTH browses a click does not move the selection: it is set back to the row the
  // keyboard chose, which is why key_row_ has to be kept up to date.
  List1->on_click = [this] {
    if (names_or_qths()) List1->SetListIndex(key_row_);
  };
}

void IndexBrowse::Load() {
  SetCaption("Browse Log File");
  // The command-line value must survive until the first focus, where FirstFocus acts on it.
  if (session_.form_state != fs::kCommandLineBrowse) session_.form_state = fs::kBrowseOpened;
  SetBackColour(session_.form_back_colour());
  FamilyBounds bounds = FindFamilyBounds(session_.index, style_.family);
  first_ = bounds.first;
  last_ = bounds.last;
  bounds_records_ = session_.log.RecordCount();
  top_ = bottom_ = cursor_ = handed_back_ = {};
  rows_.clear();
  search_.clear();
  key_row_ = 0;
  opened_ = false;
  VScroll1->SetEnabled(false);
}

void IndexBrowse::FirstFocus() {
  if (opened_) return;
  opened_ = true;
  if (session_.form_state == fs::kCommandLineBrowse) {
    // Used once, then replaced by the ordinary state. The call is copied out before the search,
    // which reads other records over the current one.
    session_.form_state = fs::kBrowseOpened;
    std::string call =
        Upper(logdata::TrimBoth(logdata::GetText(session_.log.current(), logdata::field::Call)));
    SetCaption(SearchTitle(style_.title, call));
    if (names_or_qths())
      TextSearch(call);
    else
      CallSearch(call);
  } else {
    SetCaption(style_.title);
    top_ = first_;
    FillPage();
  }
  List1->SetListIndex(0);
  key_row_ = 0;
}

// Entries obtained from the index pass through here. cursor_ takes an invalid entry too, while
// handed_back_ keeps the last valid one, so CallSearch still has a place to show when a search
// finds nothing.
IndexEntry IndexBrowse::Take(IndexEntry entry) {
  cursor_ = entry;
  if (entry.valid()) handed_back_ = entry;
  return entry;
}

// Name and Qth are padded with spaces, so a short text still compares at full length: "BOB"
// against the search "BOBB" compares as "BOB " and sorts before it.
std::string IndexBrowse::ComparedText(const LogRecord& record) const {
  switch (style_.family) {
    case Family::kCall:
      return logdata::GetText(record, logdata::field::Call);
    case Family::kName: {
      std::string name = logdata::GetText(record, logdata::field::Name);
      name.resize(10, ' ');
      return name;
    }
    case Family::kQth: {
      std::string qth = logdata::GetText(record, logdata::field::Qth);
      qth.resize(41, ' ');
      return Upper(qth.substr(0, 10));
    }
  }
  return {};
}

std::string IndexBrowse::RowTextOf(const LogRecord& record) const {
  switch (style_.family) {
    case Family::kCall:
      return RowText(record);
    case Family::kName:
      return NameRowText(record);
    case Family::kQth:
      return QthRowText(record);
  }
  return {};
}

std::string IndexBrowse::ReadRowText(const IndexEntry& entry) {
  ReadContact(session_, entry.record);
  return RowTextOf(session_.log.current());
}

// Works in two passes, first along the index to collect the entries, then through the log for
// their texts. An invalid top_ leaves the list and rows_ empty and bottom_ invalid, which Up, Down
// and the page keys test for. Reading the rows leaves the last one in the log's current record.
void IndexBrowse::FillPage() {
  List1->Clear();
  rows_.clear();
  bottom_ = {};
  if (!top_.valid()) return;
  PositionOn(session_.index, top_);
  IndexEntry e = Take(top_);
  while (static_cast<int>(rows_.size()) < PageRows() && InFamily(style_.family, e)) {
    rows_.push_back(e);
    bottom_ = e;
    // The family ends at its last entry whether or not an end marker follows.
    if (e == last_) break;
    e = Take(IdxNextEntry(session_.index));
  }
  // The page's records are asked for together, then read: from a cold disk
  // they arrive in one wait instead of one wait each.
  for (const IndexEntry& row : rows_) session_.log.WillNeed(row.record);
  for (const IndexEntry& row : rows_) List1->AddItem(ReadRowText(row));
}

// Returns the last entry reached that still belongs to the family. Close to the beginning it takes
// fewer steps and ends on first_.
IndexEntry IndexBrowse::StepBack(IndexEntry from, int steps) {
  PositionOn(session_.index, from);
  IndexEntry at = Take(from);
  for (int i = 0; i < steps && !(at == first_); ++i) {
    IndexEntry e = Take(IdxPrevEntry(session_.index));
    if (!InFamily(style_.family, e)) break;
    at = e;
  }
  return at;
}

void IndexBrowse::Message(const char* text) {
  platform::TwoToneAlarm();
  platform::MessageBox(text, platform::kMbOk, style_.message_title);
}

void IndexBrowse::Up() {
  if (!top_.valid() || top_ == first_) {
    Message(kBeginningMessage);
    return;
  }
  PositionOn(session_.index, top_);
  IndexEntry e = Take(IdxPrevEntry(session_.index));
  if (!InFamily(style_.family, e)) {
    Message(kBeginningMessage);
    return;
  }
  bool full = static_cast<int>(rows_.size()) >= PageRows();
  // In the name and QTH browses a page that is not full grows by the new row; the call browse
  // drops its last row in either case. With 3 of 16 rows filled, names go to 4 rows and calls stay
  // at 3.
  if (!names_or_qths() || full) {
    rows_.pop_back();
    List1->RemoveItem(List1->ListCount() - 1);
  }
  rows_.insert(rows_.begin(), e);
  List1->AddItem(ReadRowText(e), 0);
  top_ = e;
  bottom_ = rows_.back();
  List1->SetListIndex(0);
}

void IndexBrowse::Down() {
  if (!bottom_.valid() || bottom_ == last_) {
    Message(kEndMessage);
    return;
  }
  PositionOn(session_.index, bottom_);
  IndexEntry e = Take(IdxNextEntry(session_.index));
  if (!InFamily(style_.family, e)) {
    Message(kEndMessage);
    return;
  }
  // The first row goes even when the page is not full, so the number of rows stays the same.
  rows_.erase(rows_.begin());
  List1->RemoveItem(0);
  rows_.push_back(e);
  List1->AddItem(ReadRowText(e));
  bottom_ = e;
  top_ = rows_.front();
  List1->SetListIndex(List1->ListCount() - 1);
}

void IndexBrowse::PageUp() {
  if (!top_.valid() || top_ == first_) {
    Message(kBeginningMessage);
    return;
  }
  // With 16 rows the call browse goes back 15 entries, so the old top row becomes the last row;
  // names and QTHs go back 16, and the old top falls just below the page.
  int steps = names_or_qths() ? PageRows() : PageRows() - 1;
  top_ = StepBack(top_, steps);
  int selected = List1->list_index();
  FillPage();
  List1->SetListIndex(std::min(selected, List1->ListCount() - 1));
}

void IndexBrowse::PageDown() {
  if (!bottom_.valid() || bottom_ == last_) {
    Message(kEndMessage);
    return;
  }
  PositionOn(session_.index, top_);
  IndexEntry at = Take(top_);
  // One step less than a page, so the last row of a full page becomes the top row of the next.
  // Stopping at last_ keeps the top inside the family.
  for (int i = 0; i < PageRows() - 1 && !(at == last_); ++i) {
    IndexEntry e = Take(IdxNextEntry(session_.index));
    if (!InFamily(style_.family, e)) break;
    at = e;
  }
  top_ = at;
  int selected = List1->list_index();
  FillPage();
  // The new page may be shorter than the old one, so the selected row is limited to the last row
  // there is.
  List1->SetListIndex(std::min(selected, List1->ListCount() - 1));
}

void IndexBrowse::Home() {
  top_ = first_;
  FillPage();
  List1->SetListIndex(0);
}

void IndexBrowse::End() {
  // Going back one entry less than a page puts last_ on the bottom row; a family smaller than the
  // page starts at first_.
  if (last_.valid()) top_ = StepBack(last_, PageRows() - 1);
  FillPage();
  // The last contact is selected, as Home selects the first.
  int last_row = 0;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[i].valid()) last_row = i;
  List1->SetListIndex(std::min(last_row, List1->ListCount() - 1));
}

void IndexBrowse::ToggleDelete() {
  int row = List1->list_index();
  // The list row is used as an index into rows_, so an empty list or a row without an entry is
  // turned away first.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  cursor_ = rows_[row];
  ToggleDeleteMark(session_, rows_[row].record);
  List1->SetList(row, RowTextOf(session_.log.current()));
  if (row + 1 < List1->ListCount()) {
    List1->SetListIndex(row + 1);
  } else {
    // On the last row the selection cannot move on, so the page scrolls instead; at the end of the
    // family this gives the end message.
    Down();
  }
}

void IndexBrowse::View() {
  int row = List1->list_index();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  cursor_ = rows_[row];
  ViewAndEdit(session_, rows_[row].record, editor_);
  List1->SetList(row, RowTextOf(session_.log.current()));
  List1->SetListIndex(row);
}

void IndexBrowse::CallSearch(const std::string& text) {
  // Seeking maintenance's key of a long call lands on it, never past it.
  IndexEntry found =
      text.empty() ? IndexEntry{} : IdxSeekEntry(session_.index, index::MaintenanceCallKey(text));
  if (text.empty()) {
    top_ = first_;
  } else if (!found.valid()) {
    // Nothing is >= the text: the page starts at the record the cursor
    // record names, or at the entry handed back last when it names none.
    top_ = cursor_.valid() ? cursor_ : handed_back_;
  } else if (!InFamily(Family::kCall, found)) {
    top_ = first_;  // the text sorts before every call sign
  } else {
    top_ = found;
  }
  // Makes the chosen top the cursor, the place a later search without a result falls back to.
  Take(top_);
  FillPage();
  List1->SetListIndex(0);
}

// Finds the first entry whose text in the log, cut to the length of the search, is not less than
// it. The seek only gives a starting point; the walks back and forward decide by the records. For
// ANN, BOB, BOBBY, CARL and the text "BO", a start on BOB goes back to ANN, where "AN" is less,
// then forward to BOB. If no text is large enough, the last entry becomes the top.
void IndexBrowse::TextSearch(const std::string& text) {
  if (text.empty() || !first_.valid()) {
    top_ = first_;
  } else {
    const std::string mark = style_.family == Family::kName ? "!" : "#";
    IndexEntry at = Take(IdxSeekEntry(session_.index, mark + text));
    if (!InFamily(style_.family, at)) {
      // The seek ran out of the family, so the walk starts at its last entry. The index must be
      // moved there as well, because the next step goes from the index's own position.
      at = last_;
      PositionOn(session_.index, at);
    }
    auto compared = [&](const IndexEntry& e) {
      ReadContact(session_, e.record);
      return Upper(ComparedText(session_.log.current()).substr(0, text.size()));
    };
    while (!(at == first_) && compared(at) >= text) {
      IndexEntry e = Take(IdxPrevEntry(session_.index));
      if (!InFamily(style_.family, e)) break;
      at = e;
    }
    // The walk back may have left the index on an entry outside the family while `at` stayed
    // inside; the walk forward has to start from `at`.
    PositionOn(session_.index, at);
    while (!(at == last_) && compared(at) < text) {
      IndexEntry e = Take(IdxNextEntry(session_.index));
      if (!InFamily(style_.family, e)) break;
      at = e;
    }
    top_ = at;
  }
  FillPage();
  List1->SetListIndex(0);
}

void IndexBrowse::Search() {
  SetCaption(SearchTitle(style_.title, search_));
  if (names_or_qths())
    TextSearch(search_);
  else
    CallSearch(search_);
  // Both searches select the first row, so the keyboard row follows.
  key_row_ = 0;
}

void IndexBrowse::ClearSearch() {
  search_.clear();
  SetCaption(style_.title);
}

// A new contact can sort before first_ or after last_, where walks stop, so the bounds are looked
// up again when the record count has changed. The rows on the page stay as they are until the next
// move.
void IndexBrowse::FollowAddedContacts() {
  if (session_.log.RecordCount() == bounds_records_) return;
  FamilyBounds bounds = FindFamilyBounds(session_.index, style_.family);
  first_ = bounds.first;
  last_ = bounds.last;
  bounds_records_ = session_.log.RecordCount();
}

void IndexBrowse::KeyDown(int& k, int modifiers) {
  FollowAddedContacts();
  int code = k;
  if (modifiers & platform::kAlt) {
    k = 0;
    if (code == 'd' || code == 'D') {
      ClearSearch();
      ToggleDelete();
    }
    key_row_ = std::max(0, List1->list_index());
    return;
  }
  int row = List1->list_index();
  int last_row = List1->ListCount() - 1;
  switch (code) {
    case key::kUp:
      ClearSearch();
      if (row <= 0) {
        k = 0;
        Up();
      } else {
        // The list moves its selection after this handler, since k is left set, so the row it will
        // reach is noted in advance.
        key_row_ = row - 1;
      }
      break;
    case key::kDown:
      ClearSearch();
      if (row >= last_row) {
        k = 0;
        Down();
      } else {
        key_row_ = row + 1;
      }
      break;
    case key::kPageUp:
      k = 0;
      ClearSearch();
      PageUp();
      break;
    case key::kPageDown:
      k = 0;
      ClearSearch();
      PageDown();
      break;
    case key::kHome:
      k = 0;
      ClearSearch();
      Home();
      break;
    case key::kEnd:
      k = 0;
      ClearSearch();
      End();
      break;
    // Leaves without clearing the search, so keys that type characters do not lose the text built
    // so far.
    default:
      k = 0;
      return;  // other keys of the keyboard have no meaning here
  }
  // Where the key was handled here the selection is already final and can be read back; an empty
  // list gives -1, which becomes 0.
  if (k == 0) key_row_ = std::max(0, List1->list_index());
}

void IndexBrowse::KeyPress(int& k) {
  FollowAddedContacts();
  int code = k;
  k = 0;
  if (code == key::kEscape) {
    ClearSearch();
    Hide();
    return;
  }
  // Where space does not view, it falls through and is added to the search text.
  if (code == key::kEnter || (code == ' ' && style_.space_views)) {
    ClearSearch();
    View();
    return;
  }
  // With nothing left to remove, the empty search still runs and shows the first page.
  if (code == key::kBackspace) {
    if (!search_.empty()) search_.pop_back();
  } else {
    std::size_t limit = names_or_qths() ? kTextSearchMax : kMaxKeyLength;
    // At the limit the character is refused with a sound, and the page and the search text stay as
    // they are.
    if (search_.size() >= limit) {
      if (names_or_qths()) {
        platform::PlayTone(800, 2);
        platform::PlayTone(600, 2);
      } else {
        platform::Beep();
      }
      return;
    }
    // Stored in upper case because TextSearch compares it with upper-cased record text.
    search_ += Upper(std::string(1, static_cast<char>(code)));
  }
  Search();
}

}  // namespace kesto::browse
