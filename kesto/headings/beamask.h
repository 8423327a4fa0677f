#ifndef KESTO_KESTO_HEADINGS_BEAMASK_H_
#define KESTO_KESTO_HEADINGS_BEAMASK_H_

#include "kesto/session/session.h"
#include "platform/forms/choice_form.h"
#include "platform/forms/text_box.h"

namespace kesto::headings {

// The call question of the heading window: Ok puts the typed text into the
// Call field of the current record and leaves FormState 2; Exit (or Esc)
// leaves -1.
class Beamask : public platform::ChoiceForm {
 public:
  explicit Beamask(session::Session& session);

 protected:
  void Create() override;

 private:
  void Answer(int answer);

  session::Session& session_;
  platform::TextBox* Text1 = nullptr;
};

}  // namespace kesto::headings

#endif  // KESTO_KESTO_HEADINGS_BEAMASK_H_
