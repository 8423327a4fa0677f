#ifndef KESTO_PLATFORM_FORMS_CHOICE_FORM_H_
#define KESTO_PLATFORM_FORMS_CHOICE_FORM_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace kesto::platform {

// A label that stands with one choice (what the button does, in a line or
// two); added right after its button.
struct ChoiceNote {
  std::string name;
  Bounds bounds;
  std::string text;
};

// One answer of a choice form: its button and the answer a click gives.
struct Choice {
  std::string name;  // the button's control name
  Bounds bounds;
  std::string caption;  // "&" before the hot key
  int answer;
  std::vector<ChoiceNote> notes = {};
};

// What a choice form shows: its frame, the choices in tab order, and which of
// them Esc clicks.
struct ChoiceFormSpec {
  std::string name;
  std::string caption;
  Bounds frame;  // the form's geometry, border included
  std::vector<Choice> choices = {};
  int cancel = -1;              // index into `choices` of the cancel choice; -1: none
  bool cancel_on_open = false;  // the cancel answer stands from the load on
  int back_colour = -1;         // -1: the layer's default
};

// A caption over a set of buttons, each of which hands its answer to
// on_choose and closes the form (Alt plus its letter, or Enter on it); Esc
// clicks the cancel choice. A subclass may add its own controls before the
// choices (its Create, then ChoiceForm::Create) or make the buttons itself.
class ChoiceForm : public Form {
 public:
  ChoiceForm(ChoiceFormSpec spec, std::function<void(int answer)> on_choose);
  // The answer is stored into `answer`.
  ChoiceForm(ChoiceFormSpec spec, std::int16_t& answer);

 protected:
  void Create() override;
  void Load() override;
  // Adds the button of one choice; the form sets its click.
  virtual Button& AddChoiceButton(const Choice& choice);

  const ChoiceFormSpec& spec() const { return spec_; }

 private:
  void Choose(int answer);

  ChoiceFormSpec spec_;
  std::function<void(int)> on_choose_;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FORMS_CHOICE_FORM_H_
