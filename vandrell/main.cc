// VANDRELL, the setup program: run in the log directory before the first use
// of KESTO and whenever the station settings are to change. It takes no
// arguments.
#include "logdata/log_replacement.h"
#include "platform/curses_terminal.h"
#include "platform/fatal.h"
#include "platform/terminal_hooks.h"
#include "platform/ui.h"
#include "vandrell/forms_setup_ui.h"
#include "vandrell/setup_flow.h"

int main() {
  using namespace kesto;
  platform::SetProgramName("vandrell");
  if (!logdata::FinishReplacementAtStart()) return 2;
  platform::CursesTerminal terminal;
  platform::Ui::Get().Attach(&terminal);
  vandrell::FormsSetupUi ui;
  vandrell::RunSetup(ui);
  platform::RestoreTerminalForExit();
  platform::Ui::Get().Attach(nullptr);
  return 0;
}
