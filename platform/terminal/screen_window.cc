/*
 * Picks the part of the canvas a short terminal shows: blank outer rows are tried first, then the
 * window moves just far enough for the cursor.
 */
#include "platform/terminal/screen_window.h"

#include <algorithm>

namespace kesto::platform {

bool RowIsBlank(const Canvas& canvas, int row) {
  for (int c = 0; c < kScreenColumns; ++c) {
    const std::uint8_t ch = canvas.At(row, c).ch;
    if (ch != ' ' && ch != 0) return false;
  }
  return true;
}

int VisibleTop(const Canvas& canvas, int lines, int previous_top) {
  if (lines >= kScreenRows) return 0;
  const int hidden = kScreenRows - std::max(lines, 1);
  if (hidden == 1) {
    if (RowIsBlank(canvas, kScreenRows - 1)) return 0;
    if (RowIsBlank(canvas, 0)) return 1;
  }
  int top = std::clamp(previous_top, 0, hidden);
  const int cursor = canvas.cursor_row;
  if (cursor >= 0 && cursor < top) top = cursor;
  // With 20 lines, 5 rows are hidden; previous top 0 and cursor 22 give 22 - 20 + 1 = 3.
  if (cursor >= 0 && cursor >= top + kScreenRows - hidden)
    top = cursor - (kScreenRows - hidden) + 1;
  return std::clamp(top, 0, hidden);
}

}  // namespace kesto::platform
