#ifndef KESTO_AWARDS_MODE_H_
#define KESTO_AWARDS_MODE_H_

#include "kesto/awards/mode_class.h"
#include "kesto/session/session.h"
#include "platform/forms/choice_form.h"

namespace kesto::awards {

// The mode-class choice of the DXCC and WAS windows: each button leaves its
// class in FormState (the form_state::kMode* values) and closes the form;
// Cancel (and Esc) leaves 0.
class Mode : public platform::ChoiceForm {
 public:
  explicit Mode(session::Session& session);
};

// Shows Mode modally and returns the class chosen (kCancelled for Cancel).
ModeClass ChooseModeClass(session::Session& session);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_MODE_H_
