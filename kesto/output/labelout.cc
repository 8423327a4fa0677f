/*
 * Builds the three-button destination form, runs it modally and hands the chosen answer back
 * through the caller's state code.
 */
#include "kesto/output/labelout.h"

namespace kesto::output {

using platform::Bounds;

namespace {

// Bounds give row, column, height and width. `cancel` is an index into `choices` counted from 0,
// so 2 means the Cancel button, not the answer kDisk.
platform::ChoiceFormSpec LabeloutSpec(int back_colour) {
  return {.name = "Labelout",
          .caption = "Output to?",
          .frame = Bounds{9, 22, 5, 36},
          .choices = {{"PrinterButton", Bounds{1, 1, 1, 10}, "&Printer", labelout::kPrinter},
                      {"DiskButton", Bounds{1, 12, 1, 10}, "&Disk", labelout::kDisk},
                      {"CancelButton", Bounds{1, 23, 1, 10}, "&Cancel", labelout::kCancel}},
          .cancel = 2,
          .cancel_on_open = true,
          .back_colour = back_colour};
}

}  // namespace

Labelout::Labelout(std::int16_t& form_state, int back_colour)
    : ChoiceForm(LabeloutSpec(back_colour), form_state) {}

std::int16_t AskOutput(std::int16_t& form_state, int back_colour) {
  Labelout form(form_state, back_colour);
  form.ShowModal();
  return form_state;
}

}  // namespace kesto::output
