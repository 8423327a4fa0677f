#ifndef KESTO_PLATFORM_TEXT_BOX_H_
#define KESTO_PLATFORM_TEXT_BOX_H_

#include "platform/forms/control.h"

namespace kesto::platform {

// A one-line entry box. When the focus arrives from the keyboard the whole text
// is selected, so typing replaces it; the arrows, Home and End move the cursor,
// Backspace and Delete remove characters. Enter moves the focus on (the form
// does that after KeyPress). Text longer than the box scrolls sideways.
class TextBox : public Control {
 public:
  TextBox(std::string name, Bounds bounds, std::string_view text = "")
      : Control(Kind::kTextBox, std::move(name), bounds) {
    SetText(text);
  }
  void SetText(std::string_view text) override;

  // Most characters the box takes (0: no limit).
  int max_length() const { return max_length_; }
  void SetMaxLength(int n) { max_length_ = n < 0 ? 0 : n; }
  // A locked box shows its text but refuses typing.
  void SetLocked(bool locked) { locked_ = locked; }
  bool locked() const { return locked_; }

  int sel_start() const { return cursor_; }
  int sel_length() const { return selection_; }
  void SetSelection(int start, int length);

  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
  void DefaultKey(int key, int modifiers) override;
  void MouseClick(int row, int column, bool double_click) override;
  int CursorColumn() const override;
  void OnFocusGained() override;

 private:
  void DeleteSelection();
  void Insert(char c);
  int max_length_ = 0;
  bool locked_ = false;
  int cursor_ = 0;
  int selection_ = 0;  // characters selected from cursor_
  mutable int scroll_ = 0;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_TEXT_BOX_H_
