#include "kesto/shell/mainmenu.h"

#include "kesto/shell/shared_state.h"
#include "logdata/text_helpers.h"

namespace kesto::shell {

std::string MainmenuCaption(const std::string& user_call) {
  return "Main Menu KESTO - Version 3.10" + std::string(30, ' ') + logdata::TrimBoth(user_call);
}

Mainmenu::Mainmenu() : Form("Mainmenu") {
  SetCaption("KESTO Main Menu - Version 3.06");
  SetGeometry(1, 2, 23, 76);
}

void Mainmenu::Create() {
  ExitButton = &Add<platform::Button>("ExitButton", platform::Bounds{18, 24, 1, 26},
                                      "&Exit or press <Esc>");
  ExitButton->on_click = [this] { Hide(); };
  SetCancelButton(ExitButton);
}

void Mainmenu::Load() {
  SetCaption(MainmenuCaption(Shared().user_call));
  SetBackColour(Shared().colours[19]);
}

}  // namespace kesto::shell
