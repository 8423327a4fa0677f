#ifndef KESTO_ENTRY_REC_SAVE_H_
#define KESTO_ENTRY_REC_SAVE_H_

#include "platform/form.h"

namespace kesto::entry {

// The question after an edit: each button leaves its answer in FormState and
// closes the form: 1 save, 2 delete, 3 re-do, 4 cancel (also Esc).
class RecSave : public platform::Form {
 public:
  RecSave();

 protected:
  void Create() override;
  void Load() override;
};

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_REC_SAVE_H_
