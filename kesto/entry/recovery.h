#ifndef KESTO_ENTRY_RECOVERY_H_
#define KESTO_ENTRY_RECOVERY_H_

#include <string>

#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/text_box.h"

namespace kesto::entry {

// Undeleting contacts: for a typed call (or its beginning) every deleted
// contact whose call starts with it is offered in the contact form, one
// question each, in index order; Yes writes DelMark 32 back. The form stays
// for another call until Exit or an empty call.
class Recovery : public platform::Form {
 public:
  explicit Recovery(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void Search(const std::string& prefix);

  session::Session& session_;
  bool first_time_ = false;
  platform::TextBox* CallText = nullptr;
  platform::Button* OkButton = nullptr;
  platform::Button* ExitButton = nullptr;
};

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_RECOVERY_H_
