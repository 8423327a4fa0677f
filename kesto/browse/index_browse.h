#ifndef KESTO_KESTO_BROWSE_INDEX_BROWSE_H_
#define KESTO_KESTO_BROWSE_INDEX_BROWSE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "kesto/browse/log_family.h"
#include "kesto/browse/record_edit.h"
#include "kesto/session/session.h"
#include "logdata/log_record.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/scroll_bar.h"

namespace kesto::browse {

// What sets one index browse window apart from the others.
struct IndexBrowseStyle {
  Family family;
  std::string title;          // without the search text
  std::string message_title;  // of the beginning and end messages
  std::string help_line;      // Label1
  bool space_views;           // Space views as Enter does
};

// A browse window over one key family of KESTO.IDX, a page of rows at a
// time: stepping, paging, both ends, a typed search, viewing and editing a
// row's record, and Alt+D to mark or unmark it deleted. The call browse is
// the pattern; the name and QTH browses differ where the style's family says
// (their pages stop at end markers, Up grows a short page, PgUp steps a whole
// page, a single click keeps the key selection, the search text is at most
// 8 characters and is matched against the records' texts).
class IndexBrowse : public platform::Form {
 public:
  IndexBrowse(session::Session& session, std::string name, IndexBrowseStyle style);

  // The form a row is viewed and edited in (RecShow unless a test sets another).
  void set_editor(EditForm editor) { editor_ = std::move(editor); }

  // --- read by tests and benchmarks ---
  const std::vector<IndexEntry>& rows() const { return rows_; }
  const std::string& search_text() const { return search_; }
  platform::ListBox& list() { return *List1; }

 protected:
  void Create() override;
  void Load() override;

 private:
  bool names_or_qths() const { return style_.family != Family::kCall; }
  int PageRows() const { return List1->VisibleRows(); }
  void FirstFocus();
  void KeyDown(int& key, int modifiers);
  void KeyPress(int& key);
  void ClearSearch();
  // Finds the family's ends again when contacts were added since (from
  // WSJT-X while the window is open), so that they can be reached.
  void FollowAddedContacts();

  // The record's text of this family (Call, Name, or upper-cased Qth).
  std::string ComparedText(const logdata::LogRecord& record) const;
  std::string RowTextOf(const logdata::LogRecord& record) const;
  std::string ReadRowText(const IndexEntry& entry);
  // The index results pass through here: the cursor entry of the window.
  IndexEntry Take(IndexEntry entry);

  void FillPage();
  void Up();
  void Down();
  void PageUp();
  void PageDown();
  void Home();
  void End();
  void ToggleDelete();
  void View();
  void Search();
  void CallSearch(const std::string& text);
  void TextSearch(const std::string& text);
  void Message(const char* text);
  // Steps back up to `steps` entries from the cursor entry, not past the
  // first entry; returns where it stopped.
  IndexEntry StepBack(IndexEntry from, int steps);

  session::Session& session_;
  IndexBrowseStyle style_;
  EditForm editor_ = ShowRecShow;
  platform::ScrollBar* VScroll1 = nullptr;
  platform::ListBox* List1 = nullptr;
  platform::Label* Label1 = nullptr;

  IndexEntry first_, last_, top_, bottom_;
  std::vector<IndexEntry> rows_;
  IndexEntry cursor_;       // the entry most recently obtained (record -1: none)
  IndexEntry handed_back_;  // the entry the index handed back last
  std::string search_;
  bool opened_ = false;
  // The log's record count when first_ and last_ were found.
  std::int32_t bounds_records_ = 0;
  int key_row_ = 0;  // the row last selected by the keys
};

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_INDEX_BROWSE_H_
