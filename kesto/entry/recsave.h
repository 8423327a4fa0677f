#ifndef KESTO_ENTRY_RECSAVE_H_
#define KESTO_ENTRY_RECSAVE_H_

#include "kesto/session/session.h"
#include "platform/forms/form.h"

namespace kesto::entry {

// The question after an edit: each button leaves its answer in FormState and
// closes the form: save, delete, re-do or cancel (also Esc), the
// form_state::kRecSave* values.
class RecSave : public platform::Form {
 public:
  explicit RecSave(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  session::Session& session_;
};

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_RECSAVE_H_
