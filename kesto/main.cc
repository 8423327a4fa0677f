// KESTO, the station logbook.
#include <memory>
#include <string>

#include "callbook/callbook_setting.h"
#include "kesto/browse/brwscall.h"
#include "kesto/entry/view_log.h"
#include "kesto/shell/mainmenu.h"
#include "kesto/shell/startup.h"
#include "platform/terminal/curses_terminal.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/fatal.h"
#include "platform/devices/program_options.h"
#include "platform/terminal/terminal_hooks.h"
#include "platform/forms/ui.h"

namespace {

constexpr char kUsage[] =
    "usage: kesto [-CALL | /CALL | +TEXT]\n"
    "       kesto --help | --version\n"
    "\n"
    "The station logbook, run in the directory of the log (set up by vandrell).\n"
    "\n"
    "  (none)  the main menu\n"
    "  -CALL   shows the contacts with CALL one after the other, then ends\n"
    "  /CALL   opens the browse by call at CALL, then ends\n"
    "  +TEXT   runs BRISKA (BRISKA.EXE or briska in the log directory) with +TEXT\n"
    "\n"
    "Exit status: 0 done, 1 the log is not set up (run vandrell), 2 no log here or\n"
    "a bad command line, 3 the log is in use by another program.\n";

// Puts the screen, the menu and the call windows behind the callbacks that RunKesto is given. The
// terminal is made on the first EnsureScreen, so a run that never calls it creates no
// CursesTerminal here.
class ProgramActions : public kesto::shell::StartupActions {
 public:
  // Repeated calls are harmless: once terminal_ is set, the same terminal stays attached. Ui gets
  // a bare pointer while terminal_ keeps the ownership, so the destructor has to detach it.
  void EnsureScreen() override {
    if (terminal_) return;
    terminal_ = std::make_unique<kesto::platform::CursesTerminal>();
    kesto::platform::Ui::Get().Attach(terminal_.get());
  }
  void ShowMainMenu(kesto::session::Session& session) override {
    kesto::shell::Mainmenu menu(session);
    menu.ShowModal();
  }
  void ViewCall(kesto::session::Session& session) override { kesto::entry::ViewLog(session); }
  // FormState is 98: the window opens at the call and KESTO ends after it.
  void BrowseByCall(kesto::session::Session& session) override {
    kesto::browse::BrwsCall browse(session);
    browse.ShowModal();
  }

  // The body runs before terminal_ is destroyed, so Ui is detached while the terminal still exists
  // and is not left with a dangling pointer.
  ~ProgramActions() override {
    kesto::platform::RestoreTerminalForExit();
    kesto::platform::Ui::Get().Attach(nullptr);
  }

 private:
  std::unique_ptr<kesto::platform::CursesTerminal> terminal_;
};

}  // namespace

int main(int argc, char** argv) {
  kesto::platform::SetProgramName("kesto");
  // A call never begins with "--", so these never hide a -CALL.
  if (const auto code = kesto::platform::HandleStandardOptions(argc, argv, {"kesto", kUsage})) {
    return *code;
  }
  // The call book of KESTO_CALLBOOK, if any, for the add form and the labels.
  kesto::callbook::InstallCallBookFromEnvironment("kesto");
  // Stays empty when no argument is given, the usage text's main menu case; otherwise only argv[1]
  // is passed on.
  std::string argument;
  if (argc > 1) argument = argv[1];
  int code;
  {
    // The inner block destroys actions, and so restores the terminal, before main returns the
    // code.
    ProgramActions actions;
    code = kesto::shell::RunKesto(argument, actions);
  }
  return code;
}
