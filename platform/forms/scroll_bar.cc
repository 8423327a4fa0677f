#include "platform/forms/scroll_bar.h"

#include <algorithm>

#include "platform/terminal/colours.h"
#include "platform/terminal/input_event.h"

namespace kesto::platform {

void ScrollBar::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  value_ = std::clamp(value_, min_, max_);
}

void ScrollBar::SetValue(int value) { value_ = std::clamp(value, min_, max_); }

void ScrollBar::ChangeByOperator(int value) {
  value = std::clamp(value, min_, max_);
  if (value == value_) return;
  value_ = value;
  if (on_change) on_change();
}

int ScrollBar::ThumbRow() const {
  int track = TrackLength();
  if (track <= 1 || max_ == min_) return 0;
  long long span = static_cast<long long>(max_) - min_;
  return static_cast<int>((static_cast<long long>(value_ - min_) * (track - 1) + span / 2) / span);
}

int ScrollBar::ValueAtTrackRow(int track_row) const {
  int track = TrackLength();
  if (track <= 1) return min_;
  track_row = std::clamp(track_row, 0, track - 1);
  long long span = static_cast<long long>(max_) - min_;
  return min_ + static_cast<int>((span * track_row + (track - 1) / 2) / (track - 1));
}

void ScrollBar::DefaultKey(int key, int) {
  switch (key) {
    case key::kUp: ChangeByOperator(value_ - small_change_); break;
    case key::kDown: ChangeByOperator(value_ + small_change_); break;
    case key::kPageUp: ChangeByOperator(value_ - large_change_); break;
    case key::kPageDown: ChangeByOperator(value_ + large_change_); break;
    case key::kHome: ChangeByOperator(min_); break;
    case key::kEnd: ChangeByOperator(max_); break;
    default: break;
  }
}

void ScrollBar::MouseClick(int row, int, bool) {
  int last = bounds().height - 1;
  if (row == 0) {
    ChangeByOperator(value_ - small_change_);
  } else if (row == last) {
    ChangeByOperator(value_ + small_change_);
  } else {
    int track_row = row - 1;
    if (track_row < ThumbRow()) ChangeByOperator(value_ - large_change_);
    else if (track_row > ThumbRow()) ChangeByOperator(value_ + large_change_);
  }
}

void ScrollBar::MouseDown(int row, int) { dragging_ = row - 1 == ThumbRow() && row > 0; }

void ScrollBar::MouseDrag(int row, int) {
  if (dragging_) ChangeByOperator(ValueAtTrackRow(row - 1));
}

void ScrollBar::Draw(Canvas& canvas, int origin_row, int origin_column, bool) const {
  const Bounds& b = bounds();
  auto bg = static_cast<std::uint8_t>(DrawColour(kScrollBarBg));
  auto fg = static_cast<std::uint8_t>(DrawColour(kScrollBarFg));
  int row = origin_row + b.row, col = origin_column + b.column;
  for (int i = 0; i < b.height; ++i) canvas.Put(row + i, col, 0xB0, fg, bg);  // track
  canvas.Put(row, col, 0x1E, fg, bg);                                        // up arrow
  canvas.Put(row + b.height - 1, col, 0x1F, fg, bg);                         // down arrow
  if (TrackLength() > 0) canvas.Put(row + 1 + ThumbRow(), col, 0xDB, fg, bg);
}

}  // namespace kesto::platform
