#ifndef KESTO_PLATFORM_BUTTON_H_
#define KESTO_PLATFORM_BUTTON_H_

#include "platform/forms/control.h"

namespace kesto::platform {

// A command button. Enter or Space clicks it; so does Alt plus the letter after
// the "&" of its caption, and Esc when it is the form's cancel button.
class Button : public Control {
 public:
  Button(std::string name, Bounds bounds, std::string_view caption)
      : Control(Kind::kButton, std::move(name), bounds) {
    SetText(caption);
  }
  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
  void DefaultKey(int key, int modifiers) override;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_BUTTON_H_
