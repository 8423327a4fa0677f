#include "platform/forms/ui.h"

#include <algorithm>

#include "platform/terminal/colours.h"
#include "platform/forms/form.h"
#include "platform/terminal/terminal_hooks.h"

namespace kesto::platform {

Ui& Ui::Get() {
  static Ui ui;
  return ui;
}

void Ui::Attach(Terminal* terminal) {
  terminal_ = terminal;
  if (!terminal) {
    ClearTerminalHooks();
    return;
  }
  TerminalHooks hooks;
  hooks.restore_for_exit = [this] {
    if (terminal_) terminal_->Shutdown();
  };
  hooks.suspend = [this] {
    if (terminal_) terminal_->Suspend();
  };
  hooks.resume = [this] {
    if (!terminal_) return;
    terminal_->Resume();
    Redraw();
  };
  hooks.bell = [this] {
    if (terminal_) terminal_->Bell();
  };
  InstallTerminalHooks(std::move(hooks));
}

void Ui::Redraw() {
  canvas_.ResetClip();
  canvas_.Clear(pc::kLightGrey, static_cast<std::uint8_t>(DrawColour(kDesktopBg)));
  canvas_.cursor_row = canvas_.cursor_column = -1;
  for (Form* form : stack_)
    if (form->visible()) form->Draw(canvas_);
  canvas_.ResetClip();
  if (terminal_) terminal_->Present(canvas_);
}

void Ui::Push(Form* form) {
  Pop(form);
  stack_.push_back(form);
}

void Ui::Pop(Form* form) { stack_.erase(std::remove(stack_.begin(), stack_.end(), form), stack_.end()); }

int WaitForKey() {
  Ui& ui = Ui::Get();
  for (;;) {
    ui.Redraw();
    const InputEvent event = ui.terminal()->Wait(-1);
    if (event.kind == InputEvent::Kind::kScriptEnd) throw ScriptEnded();
    if (event.kind == InputEvent::Kind::kKey) return event.code;
  }
}

}  // namespace kesto::platform
