// KESTO, the station logbook.
#include <memory>
#include <string>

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
  void ShowMainMenu() override {
    kesto::shell::Mainmenu menu;
    menu.ShowModal();
  }
  void ViewCall() override { kesto::entry::ViewLog(); }
  void BrowseByCall() override { NotBuiltYet("The browse by call"); }

  ~ProgramActions() override {
    kesto::platform::RestoreTerminalForExit();
    kesto::platform::Ui::Get().Attach(nullptr);
  }

 private:
  static void NotBuiltYet(const std::string& what) {
    kesto::platform::MessageBox(what + " is not built yet.", kesto::platform::kMbOk, "KESTO");
  }
  std::unique_ptr<kesto::platform::CursesTerminal> terminal_;
};

}  // namespace

int main(int argc, char** argv) {
  kesto::platform::SetProgramName("kesto");
  std::string argument;
  if (argc > 1) argument = argv[1];
  int code;
  {
    ProgramActions actions;
    code = kesto::shell::RunKesto(argument, actions);
  }
  return code;
}
