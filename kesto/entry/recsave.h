#ifndef KESTO_ENTRY_RECSAVE_H_
#define KESTO_ENTRY_RECSAVE_H_

#include "kesto/session/session.h"
#include "platform/forms/choice_form.h"

namespace kesto::entry {

// The question after an edit: each button leaves its answer in FormState and
// closes the form: save, delete, re-do or cancel (also Esc), the
// form_state::kRecSave* values.
class RecSave : public platform::ChoiceForm {
 public:
  explicit RecSave(session::Session& session);
};

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_RECSAVE_H_
