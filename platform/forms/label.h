#ifndef KESTO_PLATFORM_LABEL_H_
#define KESTO_PLATFORM_LABEL_H_

#include "platform/forms/control.h"

namespace kesto::platform {

// Text on a form; never takes the focus. A caption longer than the width wraps
// at blanks onto the following rows of the label.
class Label : public Control {
 public:
  enum class Align { kLeft, kCentre, kRight };
  Label(std::string name, Bounds bounds, std::string_view caption, Align align = Align::kLeft)
      : Control(Kind::kLabel, std::move(name), bounds), align_(align) {
    SetText(caption);
    SetTabStop(false);
  }
  bool CanFocus() const override { return false; }
  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
  // Colours of the label's own (-1: the form's).
  void SetColours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
  }

 private:
  Align align_;
  int fg_ = -1;
  int bg_ = -1;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_LABEL_H_
