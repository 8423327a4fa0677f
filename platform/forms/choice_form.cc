/*
 * Builds a form of buttons from a ChoiceFormSpec and passes answers to a callback. Create wires
 * each button to Choose, which reports the answer and then unloads the form. With cancel_on_open,
 * Load reports the cancel answer first, so a later click makes a second call that replaces it.
 */
#include "platform/forms/choice_form.h"

#include <utility>

#include "platform/forms/label.h"

namespace kesto::platform {

ChoiceForm::ChoiceForm(ChoiceFormSpec spec, std::function<void(int answer)> on_choose)
    : Form(spec.name), spec_(std::move(spec)), on_choose_(std::move(on_choose)) {
  SetCaption(spec_.caption);
  SetGeometry(spec_.frame.row, spec_.frame.column, spec_.frame.height, spec_.frame.width);
}

// The lambda keeps a reference, so the caller's variable must outlive the form.
ChoiceForm::ChoiceForm(ChoiceFormSpec spec, std::int16_t& answer)
    : ChoiceForm(std::move(spec),
                 [&answer](int chosen) { answer = static_cast<std::int16_t>(chosen); }) {}

void ChoiceForm::Create() {
  for (std::size_t i = 0; i < spec_.choices.size(); ++i) {
    const Choice& choice = spec_.choices[i];
    Button& button = AddChoiceButton(choice);
    // Copied so that the click handler does not depend on the loop's reference.
    const int answer = choice.answer;
    button.on_click = [this, answer] { Choose(answer); };
    for (const ChoiceNote& note : choice.notes) Add<Label>(note.name, note.bounds, note.text);
    if (static_cast<int>(i) == spec_.cancel) SetCancelButton(&button);
  }
}

// A form closed any other way than by a choice then counts as cancelled.
void ChoiceForm::Load() {
  if (spec_.cancel_on_open && spec_.cancel >= 0) on_choose_(spec_.choices[spec_.cancel].answer);
  if (spec_.back_colour >= 0) SetBackColour(spec_.back_colour);
}

Button& ChoiceForm::AddChoiceButton(const Choice& choice) {
  return Add<Button>(choice.name, choice.bounds, choice.caption);
}

void ChoiceForm::Choose(int answer) {
  on_choose_(answer);
  Unload();
}

}  // namespace kesto::platform
