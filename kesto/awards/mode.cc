/*
 * Builds the mode-class form and turns the value it leaves in the session's form state into a
 * ModeClass.
 */
#include "kesto/awards/mode.h"

namespace kesto::awards {

namespace fs = session::form_state;
using platform::Bounds;

namespace {

// cancel is a zero-based index into choices, so it must follow cmdCancel if buttons move.
platform::ChoiceFormSpec ModeSpec() {
  return {.name = "Mode",
          .caption = "Mode",
          .frame = Bounds{5, 29, 14, 22},
          .choices = {{"cmdVOICE", Bounds{1, 4, 1, 12}, "&Phone", fs::kModeVoice},
                      {"cmdCW", Bounds{3, 4, 1, 12}, "&CW", fs::kModeCw},
                      {"cmdDigital", Bounds{5, 4, 1, 12}, "&Rtty", fs::kModeDigital},
                      {"cmdALL", Bounds{7, 4, 1, 12}, "&Mixed", fs::kModeAll},
                      {"cmdCancel", Bounds{10, 4, 1, 12}, "Ca&ncel", fs::kModeCancel}},
          .cancel = 4};
}

}  // namespace

Mode::Mode(session::Session& session) : ChoiceForm(ModeSpec(), session.form_state) {}

ModeClass ChooseModeClass(session::Session& session) {
  Mode form(session);
  form.ShowModal();
  // Read only after the modal call ends; values outside 1 to 4 become kCancelled.
  return ModeClassOf(session.form_state);
}

}  // namespace kesto::awards
