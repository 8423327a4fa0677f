// KESTO, the station logbook.
#include <memory>
#include <string>

#include "callbook/callbook_setting.h"
#include "kesto/browse/brwscall.h"
#include "kesto/entry/view_log.h"
#include "kesto/shell/mainmenu.h"
#include "kesto/shell/startup.h"
#include "platform/curses_terminal.h"
#include "platform/dialogs.h"
#include "platform/fatal.h"
#include "platform/terminal_hooks.h"
#include "platform/ui.h"

namespace {

class ProgramActions : public kesto::shell::StartupActions {
 public:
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
  // The call book of KESTO_CALLBOOK, if any, for the add form and the labels.
  kesto::callbook::InstallCallBookFromEnvironment("kesto");
  std::string argument;
  if (argc > 1) argument = argv[1];
  int code;
  {
    ProgramActions actions;
    code = kesto::shell::RunKesto(argument, actions);
  }
  return code;
}
