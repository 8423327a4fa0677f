#ifndef KESTO_KESTO_OUTPUT_LABELOUT_H_
#define KESTO_KESTO_OUTPUT_LABELOUT_H_

#include <cstdint>

#include "platform/forms/choice_form.h"

namespace kesto::output {

// The answers Labelout leaves in the state code it is given.
namespace labelout {
inline constexpr std::int16_t kCancel = 0;
inline constexpr std::int16_t kPrinter = 1;
inline constexpr std::int16_t kDisk = 2;
}  // namespace labelout

// "Output to?": where a report or the labels go. Each button writes its
// answer into `form_state` (the caller's FormState) and closes the form; Esc
// is Cancel, and so is a form closed any other way. Drawn in the screen
// colour scheme's elements on the window background `back_colour` (the
// session's entry 19; -1: none).
class Labelout : public platform::ChoiceForm {
 public:
  explicit Labelout(std::int16_t& form_state, int back_colour = -1);
};

// Shows Labelout modally and returns its answer (also left in `form_state`).
std::int16_t AskOutput(std::int16_t& form_state, int back_colour = -1);

}  // namespace kesto::output

#endif  // KESTO_KESTO_OUTPUT_LABELOUT_H_
