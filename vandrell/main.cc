// VANDRELL, the setup program: run in the log directory before the first use
// of KESTO and whenever the station settings are to change. It takes no
// arguments but the standard --help and --version.
#include <cstdio>

#include "logdata/log_replacement.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/terminal/fatal.h"
#include "platform/files/log_lock.h"
#include "platform/devices/program_options.h"
#include "platform/terminal/terminal_hooks.h"
#include "platform/forms/ui.h"
#include "vandrell/forms_setup_ui.h"
#include "vandrell/setup_flow.h"

namespace {

constexpr char kUsage[] =
    "usage: vandrell\n"
    "       vandrell --help | --version\n"
    "\n"
    "Sets up a KESTO log in the current directory: makes a new log or converts an\n"
    "old one, copies the reference files the directory lacks, and asks for the\n"
    "station's call sign, time zone and printer; then offers to compute the\n"
    "antenna headings from BEAMHEAD.DAT for the station's position.\n"
    "\n"
    "Exit status: 0 done, 2 a bad command line or a log that cannot be read,\n"
    "3 the log is in use by another program.\n";

int RefuseLogInUse(const kesto::platform::LogLock& lock) {
  std::fprintf(stderr, "%s\n", lock.InUseMessage().c_str());
  return kesto::vandrell::kExitLogInUse;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kesto;
  platform::SetProgramName("vandrell");
  const platform::ProgramUsage program{"vandrell", kUsage};
  if (const auto code = platform::HandleStandardOptions(argc, argv, program)) return *code;
  if (argc > 1) return platform::RefuseCommandLine(program, "takes no arguments");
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
