#include "kesto/output/labelout.h"

namespace kesto::output {

using platform::Bounds;

Labelout::Labelout(std::int16_t& form_state, int back_colour)
    : Form("Labelout"), form_state_(form_state), back_colour_(back_colour) {
  SetCaption("Output to?");
  SetGeometry(9, 22, 5, 36);
}

void Labelout::Create() {
  auto button = [this](const char* name, int column, const char* caption, std::int16_t answer) {
    platform::Button* b = &Add<platform::Button>(name, Bounds{1, column, 1, 10}, caption);
    b->on_click = [this, answer] {
      form_state_ = answer;
      Unload();
    };
    return b;
  };
  PrinterButton = button("PrinterButton", 1, "&Printer", labelout::kPrinter);
  DiskButton = button("DiskButton", 12, "&Disk", labelout::kDisk);
  CancelButton = button("CancelButton", 23, "&Cancel", labelout::kCancel);
  SetCancelButton(CancelButton);
}

// A form closed any other way counts as Cancel.
void Labelout::Load() {
  form_state_ = labelout::kCancel;
  SetBackColour(back_colour_);
}

std::int16_t AskOutput(std::int16_t& form_state, int back_colour) {
  Labelout form(form_state, back_colour);
  form.ShowModal();
  return form_state;
}

}  // namespace kesto::output
