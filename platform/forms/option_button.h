#ifndef KESTO_PLATFORM_OPTION_BUTTON_H_
#define KESTO_PLATFORM_OPTION_BUTTON_H_

#include "platform/forms/control.h"

namespace kesto::platform {

// One choice of a group: selecting it (Space, a click, or Alt plus its letter)
// clears the other option buttons of the same group on the form and fires
// Click. The arrow keys move to the group's previous or next choice and
// select it.
class OptionButton : public Control {
 public:
  OptionButton(std::string name, Bounds bounds, std::string_view caption, int group = 0)
      : Control(Kind::kOptionButton, std::move(name), bounds), group_(group) {
    SetText(caption);
  }
  bool value() const { return value_; }
  // Sets the value by code (clears the group's others when true); no Click.
  void SetValue(bool value);
  int group() const { return group_; }

  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
  void DefaultKey(int key, int modifiers) override;
  void MouseClick(int row, int column, bool double_click) override;
  // Selects it as the operator does.
  void Select();

 private:
  int group_;
  bool value_ = false;
};

// A frame: a single-line box with a caption, around a group of controls.
class Frame : public Control {
 public:
  Frame(std::string name, Bounds bounds, std::string_view caption)
      : Control(Kind::kFrame, std::move(name), bounds) {
    SetText(caption);
    SetTabStop(false);
  }
  bool CanFocus() const override { return false; }
  void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const override;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_OPTION_BUTTON_H_
