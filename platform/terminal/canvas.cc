/*
 * Keeps a grid of character cells in memory and draws text, filled areas and frames into it. Text,
 * Fill and Box write through Put, which drops a cell outside the clip rectangle, so they accept
 * positions partly off the screen. SetClip holds that rectangle within the grid, which keeps Put's
 * indexing in range. Clear ignores the clip and leaves it unchanged.
 */
#include "platform/terminal/canvas.h"

#include <algorithm>

namespace kesto::platform {

Canvas::Canvas() { Clear(7, 0); }

void Canvas::Clear(std::uint8_t fg, std::uint8_t bg) {
  for (auto& row : cells_) row.fill(Cell{' ', fg, bg});
}

bool Canvas::Visible(int row, int column) const {
  return row >= clip_top_ && row < clip_bottom_ && column >= clip_left_ && column < clip_right_;
}

void Canvas::Put(int row, int column, std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
  if (!Visible(row, column)) return;
  // Only the low four bits of a colour are kept, so 17 is stored as 1.
  cells_[row][column] = Cell{ch, static_cast<std::uint8_t>(fg & 15),
                             static_cast<std::uint8_t>(bg & 15)};
}

void Canvas::Text(int row, int column, std::string_view text, std::uint8_t fg, std::uint8_t bg,
                  int max_width) {
  // Without a max_width the text may run to the clip's right edge: from column 70 with the edge at
  // 80, 10 cells. A column past the edge gives a negative limit and nothing is written.
  int limit = max_width < 0 ? clip_right_ - column : max_width;
  int n = std::min<int>(limit, static_cast<int>(text.size()));
  for (int i = 0; i < n; ++i) Put(row, column + i, static_cast<std::uint8_t>(text[i]), fg, bg);
}

void Canvas::Fill(int row, int column, int height, int width, std::uint8_t ch, std::uint8_t fg,
                  std::uint8_t bg) {
  for (int r = row; r < row + height; ++r)
    for (int c = column; c < column + width; ++c) Put(r, c, ch, fg, bg);
}

void Canvas::Box(int row, int column, int height, int width, std::uint8_t fg, std::uint8_t bg,
                 bool double_line) {
  if (height < 2 || width < 2) return;
  // Code page 437 frame characters.
  const std::uint8_t h = double_line ? 0xCD : 0xC4, v = double_line ? 0xBA : 0xB3;
  const std::uint8_t tl = double_line ? 0xC9 : 0xDA, tr = double_line ? 0xBB : 0xBF;
  const std::uint8_t bl = double_line ? 0xC8 : 0xC0, br = double_line ? 0xBC : 0xD9;
  int bottom = row + height - 1, right = column + width - 1;
  for (int c = column + 1; c < right; ++c) {
    Put(row, c, h, fg, bg);
    Put(bottom, c, h, fg, bg);
  }
  for (int r = row + 1; r < bottom; ++r) {
    Put(r, column, v, fg, bg);
    Put(r, right, v, fg, bg);
  }
  Put(row, column, tl, fg, bg);
  Put(row, right, tr, fg, bg);
  Put(bottom, column, bl, fg, bg);
  Put(bottom, right, br, fg, bg);
}

void Canvas::SetClip(int row, int column, int height, int width) {
  clip_top_ = std::clamp(row, 0, kScreenRows);
  clip_left_ = std::clamp(column, 0, kScreenColumns);
  // The far edges are clamped no lower than the near ones, so a negative size gives an empty clip.
  // They start from the unclamped row and column: row -2 with height 5 leaves rows 0 to 2.
  clip_bottom_ = std::clamp(row + height, clip_top_, kScreenRows);
  clip_right_ = std::clamp(column + width, clip_left_, kScreenColumns);
}

void Canvas::ResetClip() { SetClip(0, 0, kScreenRows, kScreenColumns); }

std::string Canvas::RowText(int row) const {
  std::string text(kScreenColumns, ' ');
  for (int c = 0; c < kScreenColumns; ++c) text[c] = static_cast<char>(cells_[row][c].ch);
  return text;
}

}  // namespace kesto::platform
