#ifndef KESTO_KESTO_LABELS_LABELMOD_H_
#define KESTO_KESTO_LABELS_LABELMOD_H_

#include "kesto/session/session.h"
#include "platform/forms/choice_form.h"

namespace kesto::labels {

// " Label mode ": which records get labels. Each button leaves its choice in
// FormState (form_state::kLabelsByCall, kLabelsByDate, kLabelsForRequests,
// kLabelsForAll, kLabelsCancelled) and closes the form; Esc is Cancel, and so
// is a form closed any other way. Drawn in the screen colour scheme's
// elements.
class Labelmod : public platform::ChoiceForm {
 public:
  explicit Labelmod(session::Session& session);
};

}  // namespace kesto::labels

#endif  // KESTO_KESTO_LABELS_LABELMOD_H_
