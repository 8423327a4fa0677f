#ifndef KESTO_PLATFORM_INPUT_EVENT_H_
#define KESTO_PLATFORM_INPUT_EVENT_H_

#include <cstdint>

namespace kesto::platform {

// Key codes. Characters are their code page 437 byte (32-255) or the control
// codes below; the navigation keys have codes above 255 so they never collide
// with a character.
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kUp = 0x100;
inline constexpr int kDown = 0x101;
inline constexpr int kLeft = 0x102;
inline constexpr int kRight = 0x103;
inline constexpr int kPageUp = 0x104;
inline constexpr int kPageDown = 0x105;
inline constexpr int kHome = 0x106;
inline constexpr int kEnd = 0x107;
inline constexpr int kInsert = 0x108;
inline constexpr int kDelete = 0x109;
inline constexpr int kShiftTab = 0x10A;
inline constexpr int kF1 = 0x110;  // kF1 + n - 1 for Fn, n up to 12

// True for keys delivered as KeyPress (characters and the control codes);
// false for navigation keys, which go to KeyDown.
constexpr bool IsCharacter(int code) { return code >= 0 && code < 0x100; }
}  // namespace key

// Modifier bits of a key or a click.
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

struct InputEvent {
  enum class Kind {
    kNone,         // the wait timed out (timers may be due)
    kKey,          // code + modifiers
    kMouseDown,    // button 1 pressed at row/column
    kMouseUp,      // button 1 released
    kMouseDrag,    // moved with button 1 held
    kClick,        // a whole click at row/column
    kDoubleClick,  // a double click at row/column
    kWheel,        // a notch of the mouse wheel at row/column: code -1 up, +1 down
    kResize,       // the terminal changed size; redraw
    kScriptEnd,    // headless only: the input script is used up
  };
  Kind kind = Kind::kNone;
  int code = 0;       // kKey: key code (see key::)
  int modifiers = 0;  // kShift | kCtrl | kAlt
  int row = 0;        // mouse: screen row 0-24
  int column = 0;     // mouse: screen column 0-79
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_INPUT_EVENT_H_
