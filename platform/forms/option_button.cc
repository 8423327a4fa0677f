#include "platform/forms/option_button.h"

#include <algorithm>
#include <vector>

#include "platform/terminal/colours.h"
#include "platform/forms/form.h"
#include "platform/terminal/input_event.h"

namespace kesto::platform {
namespace {

int FormFore(const Form* form, int bg) { return TextColourOn(bg, form ? form->fore_colour() : -1); }

}  // namespace

void OptionButton::SetValue(bool value) {
  if (value && form()) {
    for (const auto& c : form()->controls()) {
      if (c.get() == this || c->kind() != Kind::kOptionButton) continue;
      auto* other = static_cast<OptionButton*>(c.get());
      if (other->group_ == group_) other->value_ = false;
    }
  }
  value_ = value;
}

void OptionButton::Select() {
  SetValue(true);
  Click();
}

void OptionButton::DefaultKey(int key, int) {
  if (key == ' ') return Select();
  const bool back = key == key::kUp || key == key::kLeft;
  if (!back && key != key::kDown && key != key::kRight) return;
  if (!form()) return;
  // The arrows move to the group's previous or next choice (round at the
  // ends) and select it, as in every option group of a windowed form.
  std::vector<OptionButton*> group;
  for (const auto& c : form()->controls()) {
    if (c->kind() != Kind::kOptionButton) continue;
    auto* option = static_cast<OptionButton*>(c.get());
    if (option->group_ == group_ && option->CanFocus()) group.push_back(option);
  }
  const auto at = std::find(group.begin(), group.end(), this);
  if (group.size() < 2 || at == group.end()) return;
  const std::size_t here = static_cast<std::size_t>(at - group.begin());
  OptionButton* next = group[(here + (back ? group.size() - 1 : 1)) % group.size()];
  form()->SetFocus(next);
  next->Select();
}

void OptionButton::MouseClick(int, int, bool) { Select(); }

void OptionButton::Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const {
  const Bounds& b = bounds();
  int bg = focused ? DrawColour(kFocusBg) : FormBackColour();
  int fg = !enabled()  ? DrawColour(kDisabledFg)
           : focused   ? DrawColour(kFocusFg)
                       : FormFore(form(), FormBackColour());
  int row = origin_row + b.row, col = origin_column + b.column;
  canvas.Text(row, col, value_ ? "(\x07) " : "( ) ", static_cast<std::uint8_t>(fg),
              static_cast<std::uint8_t>(bg), b.width);
  DrawCaption(canvas, row, col + 4, b.width - 4, text(), fg, bg, enabled());
}

void Frame::Draw(Canvas& canvas, int origin_row, int origin_column, bool) const {
  const Bounds& b = bounds();
  auto bg = static_cast<std::uint8_t>(FormBackColour());
  auto fg = static_cast<std::uint8_t>(FormFore(form(), FormBackColour()));
  int row = origin_row + b.row, col = origin_column + b.column;
  canvas.Box(row, col, b.height, b.width, fg, bg, false);
  if (!text().empty()) canvas.Text(row, col + 2, " " + PlainCaption(text()) + " ", fg, bg, b.width - 4);
}

}  // namespace kesto::platform
