/*
 * Asks for the call sign and reports the outcome through one field, user_call_. Load clears it;
 * leaving the call box with an accepted text fills it and hides the form, while the button empties
 * it and unloads the form. An empty value after the form has closed therefore means that the setup
 * was ended.
 */
#include "vandrell/newreg.h"

#include "platform/forms/button.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/label.h"
#include "platform/devices/sound.h"
#include "platform/forms/text_box.h"
#include "vandrell/user_call.h"

namespace kesto::vandrell {

Newreg::Newreg() : Form("Newreg") {
  SetGeometry(7, 10, 9, 60);
  SetCaption("Welcome to KESTO");
}

void Newreg::Create() {
  Add<platform::Label>("Label7", platform::Bounds{1, 2, 1, 56},
                       "Enter your basic call sign now. Press <Tab> when done");
  auto& box = Add<platform::TextBox>("CallsignBox", platform::Bounds{3, 24, 1, 10});
  box.on_lost_focus = [this] { CallsignBoxLostFocus(); };
  auto& done = Add<platform::Button>("DoneButton", platform::Bounds{5, 24, 1, 10}, "");
  done.on_click = [this] {
    user_call_.reset();
    Unload();
  };
  // The only way out besides a call sign: Esc answers as the Done button.
  SetCancelButton(&done);
}

void Newreg::Load() {
  user_call_.reset();
  Find("CallsignBox")->SetFocus();
}

void Newreg::CallsignBoxLostFocus() {
  auto* box = static_cast<platform::TextBox*>(Find("CallsignBox"));
  if (std::optional<std::string> call = UserCallFromTyped(box->text())) {
    user_call_ = std::move(call);
    Hide();
    return;
  }
  platform::TwoToneAlarm();
  platform::MessageBox("You must enter your basic call sign to continue.", platform::kMbOk, "");
  // The focus has already left the box, so it is put back; the next attempt to leave runs this
  // check again.
  box->SetFocus();
}

}  // namespace kesto::vandrell
