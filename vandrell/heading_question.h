#ifndef KESTO_VANDRELL_HEADING_QUESTION_H_
#define KESTO_VANDRELL_HEADING_QUESTION_H_

#include <string_view>

#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// The last step of the setup: with BEAMHEAD.DAT present, asks whether the
// antenna headings are to be calculated (re-calculated, No the default, when
// BEAMHEAD and BEAMHEAD.IDX exist already) and shows Headcalc on Yes.
void OfferHeadingCalculation(SetupUi& ui, std::string_view user_call);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_HEADING_QUESTION_H_
