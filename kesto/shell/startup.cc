#include "kesto/shell/startup.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "index/log_index.h"
#include "kesto/shell/colour_table.h"
#include "kesto/shell/command_line.h"
#include "logdata/control_record.h"
#include "logdata/log_replacement.h"
#include "platform/child_program.h"
#include "platform/dialogs.h"
#include "platform/fatal.h"
#include "platform/file_names.h"
#include "platform/sound.h"

namespace kesto::shell {
namespace {

// A start where no log exists is not a platform error: the operator most
// likely is in the wrong directory or has not run the setup yet.
int RefuseWithoutLog() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  std::fprintf(stderr,
               "kesto: there is no log (KESTO.DAT) in %s.\n"
               "Run vandrell in that directory to set up a new log, or start kesto in the "
               "directory that holds your log.\n",
               dir.c_str());
  return kExitNoLog;
}

}  // namespace

int RunKesto(std::string_view argument, StartupActions& actions) {
  session::Session session;
  return RunKesto(argument, actions, session);
}

int RunKesto(std::string_view argument, StartupActions& actions, session::Session& s) {
  if (!logdata::FinishReplacementAtStart()) return kExitNoLog;
  if (!platform::FindFile(logdata::kLogFileName)) return RefuseWithoutLog();

  // The settings come from the control record; the log is opened again
  // (and kept open) only once the mode is known.
  s.log.Open(logdata::kLogFileName);
  s.log.ReadRecord(1);
  s.log.Close();
  const logdata::LogRecord control = s.log.current();

  ApplyColourTable(control, s.colours);
  s.time_zone = logdata::TimeZoneHours(control);
  if (logdata::UserCallBlank(control)) {
    actions.EnsureScreen();
    platform::TwoToneAlarm();
    platform::MessageBox("You have not properly installed KESTO. Please run VANDRELL!",
                         platform::kMbOk, "VANDRELL not run");
    return kExitNotInstalled;
  }
  s.user_call = logdata::UserCallText(control);

  const StartMode mode = ParseCommandLine(argument);
  if (mode.kind == StartMode::Kind::kBriska) {
    // The hand-over never opens the log: BRISKA may want the files itself.
    if (auto briska = platform::FindBriska()) {
      platform::RunChild({*briska, mode.argument});
      return kExitOk;
    }
    actions.EnsureScreen();
    platform::MessageBox("BRISKA not found", platform::kMbOk, "");
    return kExitNotInstalled;
  }

  actions.EnsureScreen();
  index::OpenLogIndex(s.index);
  s.log.Open(logdata::kLogFileName);
  switch (mode.kind) {
    case StartMode::Kind::kView:
      logdata::SetText(s.log.current(), logdata::field::Call, mode.call);
      actions.ViewCall(s);
      break;
    case StartMode::Kind::kBrowse:
      logdata::SetText(s.log.current(), logdata::field::Call, mode.call);
      s.form_state = session::form_state::kCommandLineBrowse;
      actions.BrowseByCall(s);
      break;
    default:
      s.form_state = session::form_state::kAdd;
      actions.ShowMainMenu(s);
      break;
  }
  index::CloseLogIndex(s.index);
  s.log.Close();
  return kExitOk;
}

}  // namespace kesto::shell
