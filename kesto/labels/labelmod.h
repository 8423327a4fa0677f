#ifndef KESTO_KESTO_LABELS_LABELMOD_H_
#define KESTO_KESTO_LABELS_LABELMOD_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"

namespace kesto::labels {

// " Label mode ": which records get labels. Each button leaves its choice in
// FormState (form_state::kLabelsByCall, kLabelsByDate, kLabelsForRequests,
// kLabelsForAll, kLabelsCancelled) and closes the form; Esc is Cancel. Drawn
// in the screen colour scheme's elements.
class Labelmod : public platform::Form {
 public:
  explicit Labelmod(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  session::Session& session_;
  platform::Button* CallSignButton = nullptr;
  platform::Button* DateButton = nullptr;
  platform::Button* QslButton = nullptr;
  platform::Button* AllButton = nullptr;
  platform::Button* CancelButton = nullptr;
};

}  // namespace kesto::labels

#endif  // KESTO_KESTO_LABELS_LABELMOD_H_
