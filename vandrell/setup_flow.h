#ifndef KESTO_VANDRELL_SETUP_FLOW_H_
#define KESTO_VANDRELL_SETUP_FLOW_H_

#include <string>

#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// How a run of the setup program ended.
enum class SetupEnd {
  kStored,         // the settings were stored and the closing message shown
  kEndedByNewreg,  // the Done button of Newreg ended it; nothing was stored
};

// The whole setup sequence in the current directory, from the data-file check
// to the closing message.
SetupEnd RunSetup(SetupUi& ui);

// Asks for the time zone until the answer is acceptable; returns it.
std::string AskTimeZone(SetupUi& ui);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_SETUP_FLOW_H_
