#include "platform/forms/text_box.h"

#include <algorithm>

#include "platform/terminal/colours.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"

namespace kesto::platform {

void TextBox::SetText(std::string_view text) {
  std::string t(text);
  Control::SetText(t);
  cursor_ = std::min<int>(cursor_, static_cast<int>(t.size()));
  selection_ = 0;
}

void TextBox::SetSelection(int start, int length) {
  int size = static_cast<int>(text().size());
  cursor_ = std::clamp(start, 0, size);
  selection_ = std::clamp(length, 0, size - cursor_);
}

void TextBox::OnFocusGained() { SetSelection(0, static_cast<int>(text().size())); }

void TextBox::DeleteSelection() {
  if (selection_ == 0) return;
  std::string t = text();
  t.erase(cursor_, selection_);
  selection_ = 0;
  Control::SetText(t);
}

void TextBox::Insert(char c) {
  DeleteSelection();
  std::string t = text();
  if (max_length_ > 0 && static_cast<int>(t.size()) >= max_length_) {
    Beep();
    return;
  }
  t.insert(t.begin() + cursor_, c);
  ++cursor_;
  Control::SetText(t);
}

void TextBox::DefaultKey(int key, int) {
  int size = static_cast<int>(text().size());
  switch (key) {
    case key::kLeft:
      selection_ = 0;
      cursor_ = std::max(0, cursor_ - 1);
      return;
    case key::kRight:
      cursor_ = std::min(size, cursor_ + (selection_ ? selection_ : 1));
      selection_ = 0;
      return;
    case key::kHome:
      selection_ = 0;
      cursor_ = 0;
      return;
    case key::kEnd:
      selection_ = 0;
      cursor_ = size;
      return;
    default:
      break;
  }
  if (locked_) return;
  if (key == key::kBackspace) {
    if (selection_) {
      DeleteSelection();
    } else if (cursor_ > 0) {
      std::string t = text();
      t.erase(--cursor_, 1);
      Control::SetText(t);
    }
  } else if (key == key::kDelete) {
    if (selection_) {
      DeleteSelection();
    } else if (cursor_ < size) {
      std::string t = text();
      t.erase(cursor_, 1);
      Control::SetText(t);
    }
  } else if (key >= 32 && key < 256) {
    Insert(static_cast<char>(key));
  } else {
    return;
  }
  if (on_change) on_change();
}

void TextBox::MouseClick(int, int column, bool double_click) {
  selection_ = 0;
  cursor_ = std::clamp(scroll_ + column, 0, static_cast<int>(text().size()));
  Control::MouseClick(0, column, double_click);
}

int TextBox::CursorColumn() const {
  int width = bounds().width;
  if (cursor_ < scroll_) scroll_ = cursor_;
  if (cursor_ >= scroll_ + width) scroll_ = cursor_ - width + 1;
  return cursor_ - scroll_;
}

void TextBox::Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const {
  const Bounds& b = bounds();
  const BoxColours colours = EntryBoxColours(FormBackColour());
  int bg = colours.bg;
  int fg = enabled() ? colours.fg : DrawColour(kDisabledFg);
  int row = origin_row + b.row, col = origin_column + b.column;
  canvas.Fill(row, col, 1, b.width, ' ', static_cast<std::uint8_t>(fg),
              static_cast<std::uint8_t>(bg));
  if (focused) CursorColumn();  // keeps the cursor inside the visible part
  else scroll_ = 0;
  const std::string& t = text();
  for (int i = 0; i < b.width && scroll_ + i < static_cast<int>(t.size()); ++i) {
    int pos = scroll_ + i;
    bool selected = focused && selection_ > 0 && pos >= cursor_ && pos < cursor_ + selection_;
    canvas.Put(row, col + i, static_cast<std::uint8_t>(t[pos]),
               static_cast<std::uint8_t>(selected ? bg : fg),
               static_cast<std::uint8_t>(selected ? fg : bg));
  }
}

}  // namespace kesto::platform
