#ifndef KESTO_PLATFORM_MOUSE_CLICKS_H_
#define KESTO_PLATFORM_MOUSE_CLICKS_H_

#include <cstdint>

#include "platform/terminal/input_event.h"

namespace kesto::platform {

// Turns the left button's raw press, motion and release into the events of
// the forms: the press is kMouseDown; motion while pressed kMouseDrag; a
// release on the cell of the press without motion in between a kClick, or a
// kDoubleClick when it follows a click on the same cell within
// kDoubleClickMs; any other release kMouseUp. Motion without a press and
// every event that is no mouse event pass through untouched.
class MouseClicks {
 public:
  static constexpr std::uint64_t kDoubleClickMs = 200;

  InputEvent Next(const InputEvent& raw, std::uint64_t now_ms);

 private:
  bool pressed_ = false;
  bool dragged_ = false;
  int press_row_ = -1, press_column_ = -1;
  bool have_click_ = false;
  int click_row_ = -1, click_column_ = -1;
  std::uint64_t click_ms_ = 0;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_MOUSE_CLICKS_H_
