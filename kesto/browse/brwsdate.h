#ifndef KESTO_KESTO_BROWSE_BRWSDATE_H_
#define KESTO_KESTO_BROWSE_BRWSDATE_H_

#include <cstdint>
#include <string>

#include "kesto/browse/record_edit.h"
#include "kesto/session/session.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/scroll_bar.h"

namespace kesto::browse {

// The browse by date: the log file itself in record order (date and time
// order after maintenance), a page of records from `top`, found by a binary
// search for a date asked in Brwsedat. The scroll bar runs over the records.
class BrwsDate : public platform::Form {
 public:
  explicit BrwsDate(session::Session& session);

  // The form a row is viewed and edited in (RecShow unless a test sets another).
  void set_editor(EditForm editor) { editor_ = std::move(editor); }

  // --- read by tests and benchmarks ---
  std::int32_t top() const { return top_; }
  platform::ListBox& list() { return *List1; }
  platform::ScrollBar& scroll_bar() { return *VScroll1; }

 protected:
  void Create() override;
  void Load() override;

 private:
  int PageRows() const { return List1->VisibleRows(); }
  void FirstFocus();
  // Asks for a date until a valid one or Cancel; false after Cancel.
  bool AskDate();
  void KeyDown(int& key, int modifiers);
  void KeyPress(int& key);
  std::string RowOf(std::int32_t record);
  void SetTop(std::int32_t top);
  void FillPage();
  void Up();
  void Down();
  void ToggleDelete();
  void View();
  void ScrollChanged();
  void Message(const char* text);

  session::Session& session_;
  EditForm editor_ = ShowRecShow;
  platform::ScrollBar* VScroll1 = nullptr;
  platform::ListBox* List1 = nullptr;
  platform::Label* Label1 = nullptr;
  std::int32_t top_ = 2;
  std::int32_t count_ = 1;  // N: the records of the file
  bool opened_ = false;
};

// The record the date browse starts at for a "yymmdd" key: a binary search
// over records 2 to `count` for the first whose date is not less than the
// key, dates compared with their century.
std::int32_t FindDate(session::Session& session, const std::string& key, std::int32_t count);

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_BRWSDATE_H_
