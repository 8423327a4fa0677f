/*
 * Runs a modal window: it owns the controls, moves the focus among them, routes keys, mouse and
 * timers to them, and paints the result. ShowModal loads the form, pushes it on the Ui and stays
 * in RunLoop, which redraws, waits for one event, fires due timers and hands the event on.
 * Handlers run inside these calls and may hide or unload the form or move the focus, so the code
 * checks visible_ and focus_ again after calling them. Focus changes by key, mouse or SetFocus go
 * through MoveFocus, where LostFocus can refuse or redirect them.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/button.h"
#include "platform/devices/clock.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/cp437_letters.h"
#include "platform/terminal/fatal.h"
#include "platform/forms/option_button.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
#include "platform/forms/ui.h"

namespace kesto::platform {

Form::Form(std::string name) : name_(std::move(name)) {}

// ShowModal pops the form when its loop ends, so this call often comes for a form that has already
// been popped.
Form::~Form() { Ui::Get().Pop(this); }

void Form::SetGeometry(int top, int left, int height, int width) {
  top_ = top;
  left_ = left;
  // The smallest frame leaves one row and two columns inside the border.
  height_ = std::max(3, height);
  width_ = std::max(4, width);
}

void Form::AddControl(std::unique_ptr<Control> control) {
  control->AttachTo(this);
  controls_.push_back(std::move(control));
}

Control* Form::Find(std::string_view name) const {
  for (const auto& c : controls_)
    if (c->name() == name) return c.get();
  return nullptr;
}

// The raw pointers are reset along with the controls they point into. loaded_ is set before Create
// and Load run, so that an Unload called from either is not overwritten and ShowModal can see it.
void Form::LoadForm() {
  controls_.clear();
  focus_ = nullptr;
  cancel_button_ = nullptr;
  mouse_capture_ = nullptr;
  surface_.assign(std::max(0, height_ - 2), std::string());
  loaded_ = true;
  Create();
  Load();
}

void Form::ShowModal() {
  Ui& ui = Ui::Get();
  if (!ui.terminal()) FatalExit("kesto: no terminal to show the form " + name_ + " on");
  if (!loaded_) LoadForm();
  if (!loaded_) return;  // the Load event unloaded the form
  visible_ = true;
  ui.Push(this);
  // A form that was only hidden keeps its old focus if that control can still take it.
  if (!focus_ || !focus_->CanFocus()) MoveFocus(NextFocusable(nullptr, 1));
  try {
    RunLoop();
  } catch (...) {
    ui.Pop(this);
    throw;
  }
  ui.Pop(this);
}

void Form::RunLoop() {
  Ui& ui = Ui::Get();
  while (visible_) {
    ui.Redraw();
    InputEvent event = ui.terminal()->Wait(NextTimerDelay());
    if (event.kind == InputEvent::Kind::kScriptEnd) throw ScriptEnded();
    FireDueTimers();
    // A timer handler may have closed the form; the event just read is then dropped.
    if (!visible_) break;
    HandleEvent(event);
  }
}

void Form::Hide() {
  // With this check and was_shown in Unload, Closed runs once per showing, even when Hide is
  // followed by Unload.
  if (!visible_) return;
  visible_ = false;
  Closed();
}

void Form::Unload() {
  bool was_shown = visible_;
  visible_ = false;
  loaded_ = false;
  focus_ = nullptr;
  mouse_capture_ = nullptr;
  // Controls are kept until the next load: a handler of one of them may still
  // be running.
  if (was_shown) Closed();
}

void Form::Refresh() { Ui::Get().Redraw(); }

void Form::PrintAt(int row, int column, std::string_view text) {
  if (row < 0 || column < 0) return;
  if (static_cast<int>(surface_.size()) <= row) surface_.resize(row + 1);
  std::string& line = surface_[row];
  if (static_cast<int>(line.size()) < column + static_cast<int>(text.size()))
    line.resize(column + text.size(), '\0');
  std::copy(text.begin(), text.end(), line.begin() + column);
}

void Form::Cls() {
  for (auto& line : surface_) line.clear();
}

void Form::SetFocus(Control* control) {
  if (!control) return;
  // While a LostFocus handler runs, the request is only noted; MoveFocus reads it when the handler
  // returns, which avoids a nested move.
  if (in_lost_focus_) {
    focus_request_ = control;
    return;
  }
  MoveFocus(control);
}

void Form::MoveFocus(Control* target) {
  if (!target || target == focus_ || !target->CanFocus()) return;
  Control* old = focus_;
  if (old) {
    // Cleared first, so that only a request made by this LostFocus counts.
    focus_request_ = nullptr;
    in_lost_focus_ = true;
    if (old->on_lost_focus) old->on_lost_focus();
    in_lost_focus_ = false;
    // A LostFocus that hid or unloaded the form ends the move, and the target gets no GotFocus.
    if (!visible_ && !loaded_) return;
    if (!visible_) return;
    Control* request = std::exchange(focus_request_, nullptr);
    if (request == old) return;  // the check failed: the focus stays
    if (request) target = request;
    if (!target->CanFocus()) return;
  }
  focus_ = target;
  target->OnFocusGained();
  // Comes last because the handler may itself call SetFocus, which then starts a complete new
  // move.
  if (target->on_got_focus) target->on_got_focus();
}

void Form::ControlDisabled(Control* control) {
  if (control == focus_ && visible_ && !control->CanFocus()) {
    // Focus moves on as if by Tab, without a LostFocus for a control that can
    // no longer take events.
    focus_ = nullptr;
    Control* next = NextFocusable(control, 1);
    if (next) {
      focus_ = next;
      next->OnFocusGained();
      if (next->on_got_focus) next->on_got_focus();
    }
  }
}

// Walks the controls in a circle from `from`, forwards or backwards. A `from` that is null or not
// found starts just outside the list, so the first one tried is control 0 or the last. The final
// step returns to `from` itself, so a lone focusable control is its own neighbour.
Control* Form::NextFocusable(Control* from, int step) const {
  int n = static_cast<int>(controls_.size());
  if (n == 0) return nullptr;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (controls_[i].get() == from) start = i;
  if (start < 0) start = step > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    // The second % is needed because C++ keeps the sign: from 0 with step -1 and n = 4, -1 % 4 is
    // -1, and adding 4 gives 3.
    int i = ((start + step * k) % n + n) % n;
    if (controls_[i]->CanFocus()) return controls_[i].get();
  }
  return nullptr;
}

int Form::NextTimerDelay() const {
  std::uint64_t now = GetClock().MonotonicMs();
  long long best = -1;
  for (const auto& c : controls_) {
    if (c->kind() != Control::Kind::kTimer) continue;
    auto* t = static_cast<const Timer*>(c.get());
    if (!t->timer_enabled()) continue;
    // Compared before subtracting, since the unsigned difference would wrap for an overdue timer;
    // that one gives 0, no wait at all.
    long long wait = t->due_ms() > now ? static_cast<long long>(t->due_ms() - now) : 0;
    if (best < 0 || wait < best) best = wait;
  }
  // The cap keeps a long wait within int; -1 for no timer passes through unchanged.
  return static_cast<int>(std::min<long long>(best, 1 << 30));
}

void Form::FireDueTimers() {
  std::uint64_t now = GetClock().MonotonicMs();
  // Goes by index and rereads the size and visible_ each time, because a tick's handler may add
  // controls or close the form.
  for (std::size_t i = 0; i < controls_.size() && visible_; ++i) {
    Control* c = controls_[i].get();
    if (c->kind() == Control::Kind::kTimer) static_cast<Timer*>(c)->TickIfDue(now);
  }
}

void Form::HandleEvent(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      HandleKey(event.code, event.modifiers);
      break;
    case InputEvent::Kind::kClick:
    case InputEvent::Kind::kDoubleClick:
    case InputEvent::Kind::kMouseDown:
    case InputEvent::Kind::kMouseDrag:
    case InputEvent::Kind::kMouseUp:
      HandleMouse(event);
      break;
    case InputEvent::Kind::kWheel:
      HandleWheel(event.code);
      break;
    default:
      break;
  }
}

// Returns true once a matching button is found, even if the focus could not move to it and nothing
// was clicked, so the key goes no further.
bool Form::Accelerate(char letter) {
  letter = static_cast<char>(Cp437ToUpper(static_cast<std::uint8_t>(letter)));
  for (const auto& c : controls_) {
    if (c->accelerator() != letter || !c->visible() || !c->enabled()) continue;
    if (c->kind() != Control::Kind::kButton && c->kind() != Control::Kind::kOptionButton) continue;
    Control* target = c.get();
    MoveFocus(target);
    if (!visible_ || focus_ != target) return true;  // a field check kept the focus
    if (target->kind() == Control::Kind::kOptionButton) static_cast<OptionButton*>(target)->Select();
    else target->Click();
    return true;
  }
  return false;
}

// The order decides who wins: the form's preview, Alt letters, Esc, Tab, then the focused
// control's handler and last its default action.
void Form::HandleKey(int code, int modifiers) {
  if (KeyPreview(code, modifiers)) return;
  if ((modifiers & kAlt) && code < 256 && std::isalnum(code)) {
    if (Accelerate(static_cast<char>(code))) return;
    // No button answers the letter: the focused control's KeyDown may (Alt+D
    // marks a row deleted in the browse lists). It never becomes typing.
    if (focus_ && focus_->on_key_down) {
      int k = code;
      focus_->on_key_down(k, modifiers);
    }
    return;
  }
  if (code == key::kEscape && cancel_button_ && cancel_button_->visible() &&
      cancel_button_->enabled()) {
    cancel_button_->Click();
    return;
  }
  if (code == key::kTab && !(modifiers & kShift)) {
    MoveFocus(NextFocusable(focus_, 1));
    return;
  }
  if (code == key::kShiftTab || (code == key::kTab && (modifiers & kShift))) {
    MoveFocus(NextFocusable(focus_, -1));
    return;
  }
  Control* target = focus_;
  if (!target) return;
  int k = code;
  if (key::IsCharacter(code)) {
    if (target->on_key_press) target->on_key_press(k);
  } else if (target->on_key_down) {
    target->on_key_down(k, modifiers);
  }
  // The handler may have swallowed the key, closed the form or moved the focus; in each case the
  // default action must not follow.
  if (k == 0 || !visible_ || focus_ != target) return;
  if (k == key::kEnter && target->kind() == Control::Kind::kTextBox) {
    MoveFocus(NextFocusable(target, 1));
    return;
  }
  target->DefaultKey(k, modifiers);
}

void Form::HandleWheel(int notches) {
  // The wheel scrolls the list that has the focus (the browses' rows are
  // one), as that many arrow keys; elsewhere it would walk through the boxes.
  constexpr int kRowsPerNotch = 3;
  Control* target = focus_;
  if (!target || notches == 0) return;
  if (target->kind() != Control::Kind::kListBox && target->kind() != Control::Kind::kFileListBox)
    return;
  const int code = notches < 0 ? key::kUp : key::kDown;
  const int rows = kRowsPerNotch * (notches < 0 ? -notches : notches);
  // Two notches up (-2) become 6 Up keys. Each goes through HandleKey, so the handlers see them as
  // typed, and the run stops if one closes the form or moves the focus.
  for (int i = 0; i < rows && visible_ && focus_ == target; ++i) HandleKey(code, 0);
}

Control* Form::ControlAt(int screen_row, int screen_column) const {
  int row = screen_row - client_top(), column = screen_column - client_left();
  // Searched from the last control back, because later controls are drawn over earlier ones.
  // Frames are passed over so that a click reaches what stands inside them.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const Control* c = it->get();
    if (c->visible() && c->kind() != Control::Kind::kTimer && c->kind() != Control::Kind::kFrame &&
        c->Contains(row, column))
      return const_cast<Control*>(c);
  }
  return nullptr;
}

void Form::HandleMouse(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  // A click that arrives while a control still holds the mouse ends that drag first.
  if ((event.kind == Kind::kClick || event.kind == Kind::kDoubleClick) && mouse_capture_) {
    mouse_capture_->MouseUp();
    mouse_capture_ = nullptr;
  }
  // Drags and releases go to the control that took the press, even when the pointer has left it,
  // so the row and column below can be negative or past its size.
  Control* c = event.kind == Kind::kMouseDrag || event.kind == Kind::kMouseUp
                   ? mouse_capture_
                   : ControlAt(event.row, event.column);
  if (event.kind == Kind::kMouseUp) mouse_capture_ = nullptr;
  if (!c || !c->enabled()) return;
  int row = event.row - client_top() - c->bounds().row;
  int column = event.column - client_left() - c->bounds().column;
  switch (event.kind) {
    case Kind::kMouseDown:
      mouse_capture_ = c;
      c->MouseDown(row, column);
      return;
    case Kind::kMouseDrag:
      c->MouseDrag(row, column);
      return;
    case Kind::kMouseUp:
      c->MouseUp();
      return;
    default:
      break;
  }
  // Only a click moves the focus, not the press before it. If LostFocus keeps the focus elsewhere,
  // the click is dropped.
  if (c->CanFocus()) {
    MoveFocus(c);
    if (!visible_ || focus_ != c) return;
  } else if (c->kind() != Control::Kind::kLabel) {
    return;  // a control that takes no focus takes no click either
  }
  c->MouseClick(row, column, event.kind == Kind::kDoubleClick);
}

void Form::Draw(Canvas& canvas) const {
  canvas.ResetClip();
  auto bg = static_cast<std::uint8_t>(back_colour_ >= 0 ? back_colour_ : pc::kLightGrey);
  auto fg = static_cast<std::uint8_t>(TextColourOn(bg, fore_colour_));
  auto border_bg = static_cast<std::uint8_t>(DrawColour(kBorderBg));
  auto border_fg = static_cast<std::uint8_t>(DrawColour(kBorderFg));
  canvas.Fill(top_, left_, height_, width_, ' ', fg, bg);
  canvas.Box(top_, left_, height_, width_, border_fg, border_bg, true);
  if (!caption_.empty()) {
    int room = width_ - 4;
    std::string title = caption_.substr(0, std::max(0, room));
    // Centres the title between the corners: with width 60 and 10 letters, room is 56 and the
    // title starts 2 + 23 = 25 cells from the left edge.
    int col = left_ + 2 + (room - static_cast<int>(title.size())) / 2;
    canvas.Text(top_, col, title, static_cast<std::uint8_t>(DrawColour(kTitleFg)),
                static_cast<std::uint8_t>(DrawColour(kTitleBg)));
  }
  // Set only after the border and title, which lie outside this area; it keeps surface text and
  // controls off the border.
  canvas.SetClip(client_top(), client_left(), height_ - 2, width_ - 2);
  for (std::size_t r = 0; r < surface_.size(); ++r)
    for (std::size_t c = 0; c < surface_[r].size(); ++c)
      if (surface_[r][c] != '\0')
        canvas.Put(client_top() + static_cast<int>(r), client_left() + static_cast<int>(c),
                   static_cast<std::uint8_t>(surface_[r][c]), fg, bg);
  for (const auto& c : controls_) {
    if (!c->visible()) continue;
    c->Draw(canvas, client_top(), client_left(), c.get() == focus_);
  }
  if (focus_ && focus_->visible()) {
    int cursor = focus_->CursorColumn();
    if (cursor >= 0) {
      canvas.cursor_row = client_top() + focus_->bounds().row;
      canvas.cursor_column = client_left() + focus_->bounds().column + cursor;
    } else {
      canvas.cursor_row = canvas.cursor_column = -1;
    }
  }
  canvas.ResetClip();
}

}  // namespace kesto::platform
