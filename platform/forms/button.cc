/*
 * Paints a centred caption in colours chosen by focus and enabled state, and turns Enter or Space
 * into the inherited Click.
 */
#include "platform/forms/button.h"

#include "platform/terminal/colours.h"
#include "platform/terminal/input_event.h"

namespace kesto::platform {

void Button::Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const {
  const Bounds& b = bounds();
  int bg = focused ? DrawColour(kFocusBg) : DrawColour(kButtonBg);
  // Disabled wins over focused for the text, while the background follows focus alone.
  int fg = !enabled() ? DrawColour(kDisabledFg) : focused ? DrawColour(kFocusFg) : DrawColour(kButtonFg);
  int row = origin_row + b.row, col = origin_column + b.column;
  canvas.Fill(row, col, b.height, b.width, ' ', static_cast<std::uint8_t>(fg),
              static_cast<std::uint8_t>(bg));
  std::string plain = PlainCaption(text());
  // The outer columns are kept for the focus pointers. With width 12 and "&Save", inner is 10 and
  // len 4, so the text starts at col + 4.
  int inner = b.width - 2;
  int len = static_cast<int>(plain.size()) < inner ? static_cast<int>(plain.size()) : inner;
  int start = col + 1 + (inner - len) / 2;
  DrawCaption(canvas, row + (b.height - 1) / 2, start, inner, text(), fg, bg, enabled());
  if (focused) {
    // Pointers either side mark the focused button on monochrome screens too.
    canvas.Put(row + (b.height - 1) / 2, col, 0x10, static_cast<std::uint8_t>(fg),
               static_cast<std::uint8_t>(bg));
    canvas.Put(row + (b.height - 1) / 2, col + b.width - 1, 0x11, static_cast<std::uint8_t>(fg),
               static_cast<std::uint8_t>(bg));
  }
}

void Button::DefaultKey(int key, int) {
  if (key == key::kEnter || key == ' ') Click();
}

}  // namespace kesto::platform
