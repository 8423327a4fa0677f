/*
 * Carries out the setup program's questions and forms by passing each to a dialog or a modal form
 * and returning what the form holds once it closes. The regenerating screen differs: it runs the
 * caller's work, which reports progress back through this same object.
 */
#include "vandrell/forms_setup_ui.h"

#include "platform/forms/dialogs.h"
#include "platform/forms/ui.h"
#include "platform/devices/child_program.h"
#include "vandrell/headcalc.h"
#include "vandrell/newreg.h"
#include "vandrell/setupprt.h"

namespace kesto::vandrell {

// The forms layer always draws an 80 by 25 screen; starting on a clean one
// is all that is left to do.
void FormsSetupUi::SetTextScreen() { platform::Ui::Get().Redraw(); }

int FormsSetupUi::Message(std::string_view text, int style, std::string_view title) {
  return platform::MessageBox(text, style, title);
}

std::string FormsSetupUi::Input(std::string_view prompt, std::string_view title,
                                std::string_view default_text) {
  return platform::InputBox(prompt, title, default_text);
}

std::optional<std::string> FormsSetupUi::Newreg() {
  // The namespace is spelled out because the plain name would find this member function, not the
  // form class; the same holds for Setupprt and Headcalc.
  vandrell::Newreg form;
  form.ShowModal();
  return form.user_call();
}

int FormsSetupUi::Setupprt(int printer_type) {
  vandrell::Setupprt form(printer_type);
  form.ShowModal();
  return form.printer_type();
}

void FormsSetupUi::Headcalc(std::string_view user_call) {
  vandrell::Headcalc form{std::string(user_call), platform::RunChild};
  form.ShowModal();
}

void FormsSetupUi::ClearScreen() { platform::Ui::Get().Redraw(); }

void FormsSetupUi::ShowRegenerating(const std::function<void()>& work) {
  RegeneratingScreen screen(work);
  // Set before ShowModal, so that record numbers reported by the work reach this screen, and
  // cleared before the local screen is destroyed.
  regenerating_ = &screen;
  screen.ShowModal();
  regenerating_ = nullptr;
}

void FormsSetupUi::ShowRegeneratingRecord(std::int32_t record) {
  // Outside ShowRegenerating the pointer is null and the number is dropped.
  if (regenerating_) regenerating_->ShowRecord(record);
}

}  // namespace kesto::vandrell
