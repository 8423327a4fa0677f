#ifndef KESTO_VANDRELL_SETUPPRT_H_
#define KESTO_VANDRELL_SETUPPRT_H_

#include <string_view>

#include "platform/forms/choice_form.h"

namespace kesto::vandrell {

// The printer form: one button per printer type. The button of the current
// type is marked as the preselected choice (and has the focus, so Enter takes
// it); a click on a button sets its type and closes the form. Esc does not
// close it.
class Setupprt : public platform::ChoiceForm {
 public:
  explicit Setupprt(int printer_type);
  // The type the form leaves: the one chosen, else the one it was given.
  int printer_type() const { return printer_type_; }
  // True when the button of that name is marked as the preselected choice.
  bool IsMarked(std::string_view button_name) const;

 protected:
  void Load() override;
  platform::Button& AddChoiceButton(const platform::Choice& choice) override;

 private:
  int printer_type_;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_SETUPPRT_H_
