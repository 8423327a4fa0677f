#ifndef KESTO_PLATFORM_SCROLL_BAR_H_
#define KESTO_PLATFORM_SCROLL_BAR_H_

#include "platform/forms/control.h"

namespace kesto::platform {

// A vertical scroll bar: an arrow at each end and a thumb on a track. The
// operator changes its value with the arrows (small change), the track above
// or below the thumb (large change), by dragging the thumb, or, when it has
// the focus, with Up/Down, PgUp/PgDn, Home/End. Change fires only for the
// operator's changes, never for SetValue.
class ScrollBar : public Control {
 public:
  ScrollBar(std::string name, Bounds bounds) : Control(Kind::kScrollBar, std::move(name), bounds) {}

  int min() const { return min_; }
  int max() const { return max_; }
  int value() const { return value_; }
  void SetRange(int min, int max);
  void SetValue(int value);
  void SetSmallChange(int n) { small_change_ = n; }
  void SetLargeChange(int n) { large_change_ = n; }

  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
  void DefaultKey(int key, int modifiers) override;
  void MouseClick(int row, int column, bool double_click) override;
  void MouseDown(int row, int column) override;
  void MouseDrag(int row, int column) override;
  void MouseUp() override { dragging_ = false; }
  // Track row (0 = first cell below the top arrow) of the thumb.
  int ThumbRow() const;

 private:
  int TrackLength() const { return bounds().height - 2; }
  void ChangeByOperator(int value);
  int ValueAtTrackRow(int track_row) const;
  int min_ = 0, max_ = 100, value_ = 0;
  int small_change_ = 1, large_change_ = 10;
  bool dragging_ = false;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_SCROLL_BAR_H_
