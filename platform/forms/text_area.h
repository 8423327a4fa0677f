#ifndef KESTO_PLATFORM_TEXT_AREA_H_
#define KESTO_PLATFORM_TEXT_AREA_H_

#include "platform/forms/control.h"

namespace kesto::platform {

// A read-only box of several lines (help and progress text). Lines break at
// CR LF and wrap at blanks; it takes no focus.
class TextArea : public Control {
 public:
  TextArea(std::string name, Bounds bounds, std::string_view text = "")
      : Control(Kind::kTextArea, std::move(name), bounds) {
    SetText(text);
    SetTabStop(false);
  }
  bool CanFocus() const override { return false; }
  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_TEXT_AREA_H_
