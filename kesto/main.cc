// KESTO, the station logbook.
#include <memory>
#include <string>

#include "kesto/browse/brwscall.h"
#include "kesto/browse/record_edit.h"
#include "kesto/shell/mainmenu.h"
#include "kesto/shell/shared_state.h"
#include "kesto/shell/startup.h"
#include "platform/curses_terminal.h"
#include "platform/dialogs.h"
#include "platform/fatal.h"
#include "platform/terminal_hooks.h"
#include "platform/ui.h"

namespace {

void NotBuiltYet(const std::string& what) {
  kesto::platform::MessageBox(what + " is not built yet.", kesto::platform::kMbOk, "KESTO");
}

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
  void ViewCall() override { NotBuiltYet("The view of a call's contacts"); }
  // FormState is 98: the window opens at the call and KESTO ends after it.
  void BrowseByCall() override {
    kesto::browse::BrwsCall browse;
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
  kesto::browse::Editors().rec_show = [] {
    NotBuiltYet("The contact form");
    kesto::shell::Shared().form_state = kesto::shell::form_state::kCancelled;
  };
  std::string argument;
  if (argc > 1) argument = argv[1];
  int code;
  {
    ProgramActions actions;
    code = kesto::shell::RunKesto(argument, actions);
  }
  return code;
}
