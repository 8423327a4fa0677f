#ifndef KESTO_AWARDS_QSLRQSTS_H_
#define KESTO_AWARDS_QSLRQSTS_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"

namespace kesto::awards {

// The outstanding-requests window: every contact QSL.IDX names that still
// owes or awaits a card, in call order. The list is made when the window
// opens (the first focus of its Done button while FormState is 0), then the
// focus goes to the list.
class Qslrqsts : public platform::Form {
 public:
  explicit Qslrqsts(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void FillList();

  session::Session& session_;
  platform::ListBox* List1 = nullptr;
  platform::Button* DoneButton = nullptr;
};

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_QSLRQSTS_H_
