#ifndef KESTO_PLATFORM_TERMINAL_H_
#define KESTO_PLATFORM_TERMINAL_H_

#include "platform/terminal/canvas.h"
#include "platform/terminal/input_event.h"

namespace kesto::platform {

// A text screen with a keyboard and a mouse. The forms layer draws into a
// Canvas and presents it; it reads one event at a time. Backends:
// CursesTerminal (a real terminal) and HeadlessTerminal (tests and tools).
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the canvas (and its cursor).
  virtual void Present(const Canvas& canvas) = 0;
  // Waits at most `timeout_ms` (-1: without limit) for the next event; returns
  // an event of kind kNone when the time ran out.
  virtual InputEvent Wait(int timeout_ms) = 0;
  virtual void Bell() = 0;
  // Gives the terminal to a child program and takes it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Leaves the screen for good (normal or fatal exit).
  virtual void Shutdown() = 0;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_TERMINAL_H_
