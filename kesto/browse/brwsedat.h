#ifndef KESTO_KESTO_BROWSE_BRWSEDAT_H_
#define KESTO_KESTO_BROWSE_BRWSEDAT_H_

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"

namespace kesto::browse {

// The date entry of the date browse. The typed date is handed over in Qth of
// the current record; FormState is 1 after Ok and 0 after Cancel (or Esc),
// form_state::kDateOk and kDateCancelled.
class Brwsedat : public platform::Form {
 public:
  explicit Brwsedat(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void HandOver();
  session::Session& session_;
  platform::TextBox* DateText = nullptr;
  platform::Button* OkButton = nullptr;
  platform::Button* CancelButton = nullptr;
};

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_BRWSEDAT_H_
