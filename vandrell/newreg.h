#ifndef KESTO_VANDRELL_NEWREG_H_
#define KESTO_VANDRELL_NEWREG_H_

#include <optional>
#include <string>

#include "platform/forms/form.h"

namespace kesto::vandrell {

// The welcome form: asks for the operator's own call sign. Leaving the call
// box with a call in it takes the call and hides the form; leaving it empty
// shows a message and keeps the focus there. The Done button (also Esc) ends
// the setup before anything is stored.
class Newreg : public platform::Form {
 public:
  Newreg();
  // After ShowModal: the user call (upper case, 6 characters), or nothing when
  // the Done button ended the form.
  const std::optional<std::string>& user_call() const { return user_call_; }

 protected:
  void Create() override;
  void Load() override;

 private:
  void CallsignBoxLostFocus();
  std::optional<std::string> user_call_;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_NEWREG_H_
