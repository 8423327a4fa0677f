#ifndef KESTO_VANDRELL_SETUP_FLOW_H_
#define KESTO_VANDRELL_SETUP_FLOW_H_

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/log_lock.h"
#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// How a run of the setup program ended.
enum class SetupEnd {
  kStored,         // the settings were stored and the closing message shown
  kEndedByNewreg,  // Esc at the call sign or the time zone ended it; nothing
                   // was stored (in a directory without a log, nothing made)
  kLogInUse,       // another program has the log open; nothing was touched
};

// The exit code of VANDRELL when another program has the log open.
inline constexpr int kExitLogInUse = 3;

// The whole setup sequence in the current directory, from the data-file check
// to the closing message, holding the log's lock (taken here unless held
// already) for the whole run. A log that another program holds is left
// untouched: the run ends at once with kLogInUse, `lock` telling who holds it.
// A log file that cannot be written ends the program with the platform's
// "cannot write NAME: REASON" before anything is asked or made.
SetupEnd RunSetup(SetupUi& ui, platform::LogLock& lock);
// The same with a lock of its own, let go at the end of the run.
SetupEnd RunSetup(SetupUi& ui);

// The time-zone question: how many hours to add to local time for UTC.
inline constexpr std::string_view kTimeZonePrompt =
    "Please enter the hours to add to local time for UTC, e.g. 5 for New York";

// Asks for the time zone until the answer is acceptable; returns it, or
// nothing when the operator cancelled (Cancel, Esc, Ctrl-C: an empty answer).
std::optional<std::string> AskTimeZone(SetupUi& ui);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_SETUP_FLOW_H_
