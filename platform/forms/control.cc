/*
 * Holds what controls share: state, click handling and captions with "&" marks. Focus belongs to
 * the form, which is asked for it and told when a control is disabled or hidden. accelerator,
 * PlainCaption and DrawCaption must read "&" alike, or hot key, measured width and painted text
 * would disagree.
 */
#include "platform/forms/control.h"

#include <cctype>

#include "platform/terminal/colours.h"
#include "platform/terminal/cp437_letters.h"
#include "platform/forms/form.h"

namespace kesto::platform {

Control::Control(Kind kind, std::string name, Bounds bounds)
    : kind_(kind), name_(std::move(name)), bounds_(bounds) {}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // Told after the flag changes, so CanFocus already answers false.
  if (!enabled && form_) form_->ControlDisabled(this);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (!visible && form_) form_->ControlDisabled(this);
}

bool Control::CanFocus() const { return visible_ && enabled_ && tab_stop_; }

void Control::SetFocus() {
  if (form_) form_->SetFocus(this);
}

bool Control::HasFocus() const { return form_ && form_->focused() == this; }

// "Save && E&xit" gives 'X', since "&&" is a literal ampersand and is skipped as a pair; 0 means
// no hot key.
char Control::accelerator() const {
  for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
    if (text_[i] != '&') continue;
    if (text_[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(Cp437ToUpper(static_cast<std::uint8_t>(text_[i + 1])));
  }
  return 0;
}

void Control::Click() {
  if (on_click) on_click();
}

void Control::MouseClick(int, int, bool double_click) {
  // Without a double-click handler, a double click counts as a plain one.
  if (double_click && on_double_click) {
    on_double_click();
    return;
  }
  Click();
}

bool Control::Contains(int row, int column) const {
  return row >= bounds_.row && row < bounds_.row + bounds_.height && column >= bounds_.column &&
         column < bounds_.column + bounds_.width;
}

int Control::FormBackColour() const {
  return form_ && form_->back_colour() >= 0 ? form_->back_colour() : pc::kLightGrey;
}

std::string Control::PlainCaption(std::string_view caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // "A&&B" becomes "A&B"; an "&" at the very end has nothing to mark and stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

int Control::DrawCaption(Canvas& canvas, int row, int column, int width, std::string_view caption,
                         int fg, int bg, bool show_accelerator) {
  int used = 0;
  bool marked = false;
  for (std::size_t i = 0; i < caption.size() && used < width; ++i) {
    bool accel = false;
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      // Only the first marked letter is highlighted, the same one accelerator returns. Each "&"
      // pair fills one cell, so used counts cells, not caption bytes.
      accel = caption[i] != '&' && !marked;
      marked = marked || accel;
    }
    int colour = accel && show_accelerator ? DrawColour(kAccessLetter) : fg;
    canvas.Put(row, column + used, static_cast<std::uint8_t>(caption[i]),
               static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(bg));
    ++used;
  }
  return used;
}

}  // namespace kesto::platform
