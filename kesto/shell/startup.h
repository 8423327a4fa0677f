#ifndef KESTO_KESTO_SHELL_STARTUP_H_
#define KESTO_KESTO_SHELL_STARTUP_H_

#include <string_view>

#include "kesto/session/session.h"
#include "logbook/logbook.h"

namespace kesto::shell {

// What the start-up hands over to. The program uses the forms of the
// subsystems; tests record the calls. Each is called with the log open, its
// index open, and the session set.
class StartupActions {
 public:
  virtual ~StartupActions() = default;
  // Takes the terminal (80 x 25 text screen) before the first form or
  // message; a no-op where a screen is already attached.
  virtual void EnsureScreen() = 0;
  // The main menu, FormState 0.
  virtual void ShowMainMenu(session::Session& session) = 0;
  // The view of the contacts with the call in Call of the current record.
  virtual void ViewCall(session::Session& session) = 0;
  // The call-sign browse from the call in Call of the current record,
  // FormState 98.
  virtual void BrowseByCall(session::Session& session) = 0;
};

// Exit codes of KESTO.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNotInstalled = 1;  // no call sign stored, BRISKA missing
inline constexpr int kExitNoLog = 2;         // no KESTO.DAT in the directory
inline constexpr int kExitLogInUse = 3;      // another program has the log open
// A contact could not be written (a full disk): it was undone, the contacts
// before it stay.
inline constexpr int kExitWriteFailed = logbook::kExitWriteFailed;

// Runs KESTO in the current directory with its command-line argument (empty
// for none): reads the control record, applies the colours, refuses to run
// without a stored call sign, chooses the mode, opens the log and its index,
// hands over, and closes everything. Returns the exit code. The session of
// the run is RunKesto's own; tests that look at it afterwards pass their own.
int RunKesto(std::string_view argument, StartupActions& actions);
int RunKesto(std::string_view argument, StartupActions& actions, session::Session& s);

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_STARTUP_H_
