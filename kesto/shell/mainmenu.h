#ifndef KESTO_KESTO_SHELL_MAINMENU_H_
#define KESTO_KESTO_SHELL_MAINMENU_H_

#include <string>

#include "platform/button.h"
#include "platform/form.h"

namespace kesto::shell {

// The caption of the main menu for a station call: the version text, 30
// spaces and the call without blanks.
std::string MainmenuCaption(const std::string& user_call);

// The main menu, the hub of normal use. Closing it (Exit or Esc) ends KESTO.
class Mainmenu : public platform::Form {
 public:
  Mainmenu();

 protected:
  void Create() override;
  void Load() override;

 private:
  platform::Button* ExitButton = nullptr;
};

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_MAINMENU_H_
