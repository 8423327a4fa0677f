#ifndef KESTO_VANDRELL_FORMS_SETUP_UI_H_
#define KESTO_VANDRELL_FORMS_SETUP_UI_H_

#include "vandrell/regenerating_screen.h"
#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// The setup program's questions and forms on the forms layer (the terminal
// attached to platform::Ui).
class FormsSetupUi : public SetupUi {
 public:
  void SetTextScreen() override;
  int Message(std::string_view text, int style, std::string_view title) override;
  std::string Input(std::string_view prompt, std::string_view title,
                    std::string_view default_text) override;
  std::optional<std::string> Newreg() override;
  int Setupprt(int printer_type) override;
  void Headcalc(std::string_view user_call) override;
  void ClearScreen() override;
  void ShowRegenerating(const std::function<void()>& work) override;
  void ShowRegeneratingRecord(std::int32_t record) override;

 private:
  RegeneratingScreen* regenerating_ = nullptr;  // while its work runs
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_FORMS_SETUP_UI_H_
