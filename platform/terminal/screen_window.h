#ifndef KESTO_PLATFORM_SCREEN_WINDOW_H_
#define KESTO_PLATFORM_SCREEN_WINDOW_H_

// Which rows of the 80x25 canvas a terminal of fewer lines shows. The forms
// keep their 25-row screen; a 24-line terminal (xterm's, tmux's and screen's
// default) drops the one row no form needs, or, for a form that fills all 25,
// scrolls so that the cursor stays in sight.

#include "platform/terminal/canvas.h"

namespace kesto::platform {

// The fewest lines a terminal may have to show every form.
inline constexpr int kFewestScreenRows = kScreenRows - 1;

// True when every cell of the canvas row is blank (a space or a 0 byte).
bool RowIsBlank(const Canvas& canvas, int row);

// The first canvas row shown on a terminal of `lines` lines (0 when it has
// all 25). With one line too few: an empty bottom row is dropped (0), else an
// empty top row (1); a canvas that uses every row shows the rows around its
// cursor, keeping `previous_top` while the cursor is in sight (a hidden
// cursor keeps it too).
int VisibleTop(const Canvas& canvas, int lines, int previous_top);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_SCREEN_WINDOW_H_
