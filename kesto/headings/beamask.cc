/*
 * Asks for a call or prefix in a small two-button form and hands the reply back through the
 * session. The base form reports the chosen button to a callback, which stores the text and the
 * form state. The caller has to look at the form state first, since the Call field is written only
 * on Ok.
 */
#include "kesto/headings/beamask.h"

#include "logdata/log_record.h"
#include "platform/forms/label.h"

namespace kesto::headings {

using platform::Bounds;
namespace fs = session::form_state;

namespace {

// The cancel value counts choices from 0, so 1 makes Esc answer as Exit.
platform::ChoiceFormSpec BeamaskSpec(int back_colour) {
  return {.name = "Beamask",
          .caption = "Enter Callsign",
          .frame = Bounds{8, 24, 10, 32},
          .choices = {{"OkButton", Bounds{4, 3, 1, 10}, "&Ok", fs::kBeamaskOk},
                      {"ExitButton", Bounds{4, 16, 1, 10}, "&Exit", fs::kBeamaskExit}},
          .cancel = 1,
          .back_colour = back_colour};
}

}  // namespace

Beamask::Beamask(session::Session& session)
    : ChoiceForm(BeamaskSpec(session.form_back_colour()), [this](int answer) { Answer(answer); }),
      session_(session) {}

// The question and the call box come before the buttons in tab order.
void Beamask::Create() {
  Add<platform::Label>("Label1", Bounds{1, 2, 1, 14}, "Enter call or");
  Add<platform::Label>("Label2", Bounds{2, 2, 1, 14}, "prefix");
  Add<platform::Label>("Label3", Bounds{6, 2, 1, 28}, "Select Exit when finished");
  Text1 = &Add<platform::TextBox>("Text1", Bounds{2, 16, 1, 12});
  ChoiceForm::Create();
}

void Beamask::Answer(int answer) {
  if (answer == fs::kBeamaskOk)
    logdata::SetText(session_.log.current(), logdata::field::Call, Text1->text());
  session_.form_state = static_cast<std::int16_t>(answer);
}

}  // namespace kesto::headings
