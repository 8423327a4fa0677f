#ifndef KESTO_PLATFORM_UI_H_
#define KESTO_PLATFORM_UI_H_

#include <stdexcept>
#include <vector>

#include "platform/terminal/canvas.h"
#include "platform/terminal/terminal.h"

namespace kesto::platform {

class Form;

// Thrown by the event loop when a headless input script is used up while a
// form still waits for input; tests catch it to end a scenario.
class ScriptEnded : public std::runtime_error {
 public:
  ScriptEnded() : std::runtime_error("headless input script ended") {}
};

// The screen of the program: the terminal in use and the stack of forms shown
// on it. One per program; forms reach it through Ui::Get().
class Ui {
 public:
  static Ui& Get();

  // Puts `terminal` in use (not owned) and installs its terminal hooks;
  // nullptr detaches the current one.
  void Attach(Terminal* terminal);
  Terminal* terminal() const { return terminal_; }

  // Draws every shown form, bottom to top, and presents the screen.
  void Redraw();
  const Canvas& canvas() const { return canvas_; }

  // The form stack (used by Form::ShowModal).
  void Push(Form* form);
  void Pop(Form* form);
  Form* Top() const { return stack_.empty() ? nullptr : stack_.back(); }
  const std::vector<Form*>& stack() const { return stack_; }

 private:
  Ui() = default;
  Terminal* terminal_ = nullptr;
  Canvas canvas_;
  std::vector<Form*> stack_;
};

// Redraws the screen and waits for the next key, for a handler that reads
// single keys itself while it runs (no echo; mouse and other events are
// dropped). Returns the key code; ScriptEnded when a headless script is used
// up.
int WaitForKey();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_UI_H_
