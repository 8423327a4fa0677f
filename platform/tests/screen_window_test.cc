// Which canvas rows a terminal of 24 lines shows.
#include "platform/terminal/screen_window.h"

#include <gtest/gtest.h>

namespace kesto::platform {
namespace {

// Marks each used row with one character in its first column; the other rows stay blank. A
// cursor_row of -1 stands for no cursor, and the column then becomes -1 as well.
Canvas WithRows(std::initializer_list<int> used, int cursor_row = -1) {
  Canvas canvas;
  canvas.Clear(7, 1);
  for (int row : used) canvas.Text(row, 0, "x", 7, 1);
  canvas.cursor_row = cursor_row;
  canvas.cursor_column = cursor_row >= 0 ? 0 : -1;
  return canvas;
}

TEST(VisibleTop, TwentyFourLinesDropTheRowNoFormNeeds) {
  struct Case {
    const char* what;
    Canvas canvas;
    int lines;
    int previous;
    // The canvas rows are 0 to 24, so with 24 lines a top of 0 shows rows 0 to 23 and a top of 1
    // shows rows 1 to 24. The previous top decides only when both end rows are used and the
    // cursor, if there is one, is visible either way.
    int top;
  } cases[] = {
      {"all 25 lines: everything", WithRows({0, 24}), 25, 0, 0},
      {"more lines: everything", WithRows({0, 24}), 50, 1, 0},
      {"an empty bottom row is dropped", WithRows({0, 12, 23}), 24, 1, 0},
      {"an empty top row is dropped", WithRows({1, 12, 24}), 24, 0, 1},
      {"both empty: the bottom goes", WithRows({5}), 24, 1, 0},
      {"all used, cursor near the top", WithRows({0, 24}, 3), 24, 0, 0},
      {"all used, cursor on the bottom row", WithRows({0, 24}, 24), 24, 0, 1},
      {"all used, cursor on the top row", WithRows({0, 24}, 0), 24, 1, 0},
      {"all used, cursor in sight keeps the window", WithRows({0, 24}, 12), 24, 1, 1},
      {"all used, no cursor keeps the window", WithRows({0, 24}), 24, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleTop(c.canvas, c.lines, c.previous), c.top) << c.what;
}

TEST(RowIsBlank, SpacesAndZeroBytesInAnyColourAreBlank) {
  Canvas canvas;
  canvas.Clear(7, 4);
  EXPECT_TRUE(RowIsBlank(canvas, 24));
  // The colours differ from those of Clear too, so only the character counts.
  canvas.Put(24, 79, 0, 7, 2);
  EXPECT_TRUE(RowIsBlank(canvas, 24));
  canvas.Put(24, 40, 0xCD, 7, 2);  // a frame line
  EXPECT_FALSE(RowIsBlank(canvas, 24));
}

}  // namespace
}  // namespace kesto::platform
