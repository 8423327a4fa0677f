#include "platform/terminal/mouse_clicks.h"

namespace kesto::platform {

InputEvent MouseClicks::Next(const InputEvent& raw, std::uint64_t now_ms) {
  using Kind = InputEvent::Kind;
  InputEvent event = raw;
  switch (raw.kind) {
    case Kind::kMouseDown:
      pressed_ = true;
      dragged_ = false;
      press_row_ = raw.row;
      press_column_ = raw.column;
      return event;
    case Kind::kMouseDrag:
      if (!pressed_) return InputEvent{};
      // Terminals repeat the position of a press; only a move is a drag.
      if (raw.row == press_row_ && raw.column == press_column_ && !dragged_) return InputEvent{};
      dragged_ = true;
      return event;
    case Kind::kMouseUp: {
      bool click = pressed_ && !dragged_ && raw.row == press_row_ && raw.column == press_column_;
      pressed_ = false;
      if (!click) {
        have_click_ = false;
        return event;
      }
      bool twice = have_click_ && raw.row == click_row_ && raw.column == click_column_ &&
                   now_ms - click_ms_ <= kDoubleClickMs;
      event.kind = twice ? Kind::kDoubleClick : Kind::kClick;
      // A double click ends the pair: a third click starts a new one.
      have_click_ = !twice;
      click_row_ = raw.row;
      click_column_ = raw.column;
      click_ms_ = now_ms;
      return event;
    }
    default:
      return event;
  }
}

}  // namespace kesto::platform
