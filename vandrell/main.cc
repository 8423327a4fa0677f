// VANDRELL, the setup program: run in the log directory before the first use
// of KESTO and whenever the station settings are to change. It takes no
// arguments.
#include <cstdio>

#include "logdata/log_replacement.h"
#include "platform/curses_terminal.h"
#include "platform/fatal.h"
#include "platform/log_lock.h"
#include "platform/terminal_hooks.h"
#include "platform/ui.h"
#include "vandrell/forms_setup_ui.h"
#include "vandrell/setup_flow.h"

namespace {

int RefuseLogInUse(const kesto::platform::LogLock& lock) {
  std::fprintf(stderr, "%s\n", lock.InUseMessage().c_str());
  return kesto::vandrell::kExitLogInUse;
}

}  // namespace

int main() {
  using namespace kesto;
  platform::SetProgramName("vandrell");
  // A log that another program has open is refused before the screen is
  // taken, so the operator's terminal stays as it was.
  platform::LogLock lock;
  if (lock.Take() == platform::LogLock::Status::kInUse) return RefuseLogInUse(lock);
  if (!logdata::FinishReplacementAtStart()) return 2;
  vandrell::SetupEnd end;
  {
    platform::CursesTerminal terminal;
    platform::Ui::Get().Attach(&terminal);
    vandrell::FormsSetupUi ui;
    end = vandrell::RunSetup(ui, lock);
    platform::RestoreTerminalForExit();
    platform::Ui::Get().Attach(nullptr);
  }
  if (end == vandrell::SetupEnd::kLogInUse) return RefuseLogInUse(lock);
  return 0;
}
