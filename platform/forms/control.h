#ifndef KESTO_PLATFORM_CONTROL_H_
#define KESTO_PLATFORM_CONTROL_H_

#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal/canvas.h"

namespace kesto::platform {

class Form;

// Where a control sits on its form: row and column inside the form's border
// (0, 0 is the first cell inside), height and width in cells.
struct Bounds {
  int row = 0;
  int column = 0;
  int height = 1;
  int width = 10;
};

// A control of a form. Event handlers are plain members, set by the form that
// owns the control; they run one at a time on the form's event loop.
class Control {
 public:
  enum class Kind {
    kButton, kLabel, kTextBox, kTextArea, kListBox, kFileListBox,
    kScrollBar, kOptionButton, kFrame, kTimer,
  };

  Control(Kind kind, std::string name, Bounds bounds);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Form* form() const { return form_; }
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(Bounds bounds) { bounds_ = bounds; }

  // Caption of buttons, labels, frames and option buttons; contents of text
  // boxes and text areas.
  const std::string& text() const { return text_; }
  virtual void SetText(std::string_view text) { text_ = std::string(text); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  bool tab_stop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop) { tab_stop_ = tab_stop; }

  // True when the control can take the focus now.
  virtual bool CanFocus() const;
  // Asks the form to move the focus here (a focus transaction).
  void SetFocus();
  bool HasFocus() const;

  // The accelerator letter (upper case) of an "&" caption, or 0.
  char accelerator() const;

  // Handlers (Click, DblClick, GotFocus, LostFocus, KeyPress, KeyDown, Change,
  // Timer). KeyPress and KeyDown may set the key to 0 to swallow it.
  std::function<void()> on_click;
  std::function<void()> on_double_click;
  std::function<void()> on_got_focus;
  std::function<void()> on_lost_focus;
  std::function<void(int& key)> on_key_press;
  std::function<void(int& key, int modifiers)> on_key_down;
  std::function<void()> on_change;
  std::function<void()> on_timer;

  // Fires the Click handler (as a click of the operator would).
  void Click();

  // --- used by the forms layer ---
  virtual void Draw(Canvas& canvas, int origin_row, int origin_column, bool focused) const = 0;
  // What the control does with a key after its handlers let it through.
  virtual void DefaultKey(int /*key*/, int /*modifiers*/) {}
  // A click or double click at a cell relative to the control.
  virtual void MouseClick(int row, int column, bool double_click);
  virtual void MouseDown(int /*row*/, int /*column*/) {}
  virtual void MouseDrag(int /*row*/, int /*column*/) {}
  virtual void MouseUp() {}
  // Where the text cursor goes while the control has the focus (-1: none),
  // relative to the control.
  virtual int CursorColumn() const { return -1; }
  virtual void OnFocusGained() {}
  void AttachTo(Form* form) { form_ = form; }
  bool Contains(int row, int column) const;

 protected:
  // Draws a caption with its "&" accelerator letter highlighted; returns the
  // number of cells used.
  static int DrawCaption(Canvas& canvas, int row, int column, int width, std::string_view caption,
                         int fg, int bg, bool show_accelerator);
  static std::string PlainCaption(std::string_view caption);
  // The background the control stands on: its form's colour, or the default.
  int FormBackColour() const;

 private:
  Kind kind_;
  std::string name_;
  Bounds bounds_;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
  bool tab_stop_ = true;
  Form* form_ = nullptr;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CONTROL_H_
