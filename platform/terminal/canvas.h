#ifndef KESTO_PLATFORM_CANVAS_H_
#define KESTO_PLATFORM_CANVAS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell of the text screen: a code page 437 byte with PC colours
// 0-15 for foreground and background.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// The 80x25 text screen the forms draw on; terminals present it. Writes
// outside the screen or outside the current clip rectangle are dropped.
class Canvas {
 public:
  Canvas();

  void Clear(std::uint8_t fg, std::uint8_t bg);
  void Put(int row, int column, std::uint8_t ch, std::uint8_t fg, std::uint8_t bg);
  // Writes `text` from row/column on, at most `max_width` cells (-1: to the
  // clip edge).
  void Text(int row, int column, std::string_view text, std::uint8_t fg, std::uint8_t bg,
            int max_width = -1);
  void Fill(int row, int column, int height, int width, std::uint8_t ch, std::uint8_t fg,
            std::uint8_t bg);
  // A double-line box (DOS window frame) or a single-line one.
  void Box(int row, int column, int height, int width, std::uint8_t fg, std::uint8_t bg,
           bool double_line);

  void SetClip(int row, int column, int height, int width);
  void ResetClip();

  const Cell& At(int row, int column) const { return cells_[row][column]; }
  // Row as code page 437 bytes (80 characters).
  std::string RowText(int row) const;

  // Where the terminal should show its cursor (-1: hidden).
  int cursor_row = -1;
  int cursor_column = -1;

 private:
  bool Visible(int row, int column) const;
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_;
  int clip_top_ = 0, clip_left_ = 0, clip_bottom_ = kScreenRows, clip_right_ = kScreenColumns;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CANVAS_H_
