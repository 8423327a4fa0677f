#ifndef KESTO_PLATFORM_FORM_H_
#define KESTO_PLATFORM_FORM_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/canvas.h"
#include "platform/forms/control.h"
#include "platform/terminal/input_event.h"

namespace kesto::platform {

class Button;

// A window of the forms layer. A form is shown modally: ShowModal loads it if
// needed, puts it on top, gives the first tab stop the focus and runs the event
// loop until the form is hidden or unloaded. A modal form shown from a handler
// runs its own loop inside that handler.
//
// Subclasses create their controls in Create(), which runs at every load, so a
// form starts afresh after it was unloaded; Load() is the Load event.
class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  void ShowModal();
  // Hides the form: its loop ends, it stays loaded (controls keep their state).
  void Hide();
  // Hides the form and drops its controls; the next showing loads it afresh.
  void Unload();
  // Redraws the screen now (after a colour change or a long step).
  void Refresh();
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }

  const std::string& caption() const { return caption_; }
  void SetCaption(std::string_view caption) { caption_ = std::string(caption); }
  // The form's own colours (0-15; -1: the layer's default).
  int back_colour() const { return back_colour_; }
  void SetBackColour(int colour) { back_colour_ = colour < 0 ? -1 : colour & 15; }
  int fore_colour() const { return fore_colour_; }
  void SetForeColour(int colour) { fore_colour_ = colour < 0 ? -1 : colour & 15; }

  // Screen position of the form's frame (border included). A form that sets
  // none is centred with the default size.
  void SetGeometry(int top, int left, int height, int width);
  int top() const { return top_; }
  int left() const { return left_; }
  int height() const { return height_; }
  int width() const { return width_; }

  // Adds a control (owned by the form). Controls are in tab order in the order
  // they are added.
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *control;
    AddControl(std::move(control));
    return ref;
  }
  Control* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // The button clicked by Esc.
  void SetCancelButton(Button* button) { cancel_button_ = button; }

  // Focus transaction: the old control's LostFocus runs first; if it hid the
  // form the move stops; if it asked for the focus itself, that request wins.
  // Then the new control gets the focus and its GotFocus runs (which may move
  // the focus on).
  void SetFocus(Control* control);
  Control* focused() const { return focus_; }

  // Writes text on the form's surface (below the controls), at a row and column
  // inside the border; it stays until Cls or the form is unloaded.
  void PrintAt(int row, int column, std::string_view text);
  void Cls();

  // --- used by the forms layer ---
  void Draw(Canvas& canvas) const;
  void HandleEvent(const InputEvent& event);
  // Milliseconds until the next enabled timer of this form is due (-1: none).
  int NextTimerDelay() const;
  void FireDueTimers();
  void ControlDisabled(Control* control);
  // Screen cell of the first cell inside the border.
  int client_top() const { return top_ + 1; }
  int client_left() const { return left_ + 1; }

 protected:
  // Creates the controls; runs at every load.
  virtual void Create() {}
  // The Load event.
  virtual void Load() {}
  // Called when the form is hidden or unloaded by any path.
  virtual void Closed() {}
  // Sees every key before the focus does (Tab, Esc and Alt letters too);
  // true when the form took it.
  virtual bool KeyPreview(int /*code*/, int /*modifiers*/) { return false; }

 private:
  void AddControl(std::unique_ptr<Control> control);
  void LoadForm();
  void RunLoop();
  void MoveFocus(Control* target);
  Control* NextFocusable(Control* from, int step) const;
  Control* ControlAt(int screen_row, int screen_column) const;
  void HandleKey(int code, int modifiers);
  void HandleMouse(const InputEvent& event);
  // A turn of the mouse wheel by `notches` (negative: up).
  void HandleWheel(int notches);
  bool Accelerate(char letter);

  std::string name_;
  std::string caption_;
  int back_colour_ = -1;
  int fore_colour_ = -1;
  int top_ = 5, left_ = 10, height_ = 15, width_ = 60;
  bool loaded_ = false;
  bool visible_ = false;
  bool in_lost_focus_ = false;
  Control* focus_request_ = nullptr;
  Control* focus_ = nullptr;
  Control* mouse_capture_ = nullptr;
  Button* cancel_button_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::string> surface_;  // PrintAt text, one string per client row
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FORM_H_
