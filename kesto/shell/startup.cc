#include "kesto/shell/startup.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "index/log_index.h"
#include "kesto/maint/maint_run.h"
#include "kesto/shell/colour_table.h"
#include "kesto/shell/command_line.h"
#include "kesto/wsjtx/wsjtx_link.h"
#include "logbook/logbook.h"
#include "logdata/control_record.h"
#include "platform/devices/child_program.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"
#include "platform/devices/sound.h"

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

int RefuseNotInstalled(StartupActions& actions) {
  actions.EnsureScreen();
  platform::TwoToneAlarm();
  platform::MessageBox("You have not properly installed KESTO. Please run VANDRELL!",
                       platform::kMbOk, "VANDRELL not run");
  return kExitNotInstalled;
}

// A log that ends in part of a record (a full disk, an outside program cut
// short) keeps that part: it is made whole once, and the operator told,
// before a new contact could be written after it.
void CompletePartialRecord(session::Session& s) {
  const std::size_t kept = s.log.CompletePartialRecord();
  if (kept == 0) return;
  platform::MessageBox("The last record of KESTO.DAT was cut short (" + std::to_string(kept) +
                           " of 200 bytes).\r\nIt has been kept, filled up as an empty "
                           "contact; new contacts go after it.",
                       platform::kMbOk, "KESTO.DAT repaired");
}

}  // namespace

int RunKesto(std::string_view argument, StartupActions& actions) {
  session::Session session;
  return RunKesto(argument, actions, session);
}

int RunKesto(std::string_view argument, StartupActions& actions, session::Session& s) {
  if (!platform::FindFile(logdata::kLogFileName)) return RefuseWithoutLog();
  // The lock is held until KESTO ends (the maintenance run keeps it across
  // its rebuild); a maintenance run killed during its renames is finished
  // under it.
  const logbook::OpenResult locked = s.logbook.Lock();
  switch (locked.status) {
    case logbook::OpenResult::Status::kInUse:
      std::fprintf(stderr, "%s\n", locked.message.c_str());
      return kExitLogInUse;
    case logbook::OpenResult::Status::kNoLog:
      return RefuseWithoutLog();
    case logbook::OpenResult::Status::kDamaged:
      std::fprintf(stderr, "kesto: %s\n", locked.message.c_str());
      return kExitNoLog;
    default:
      break;
  }
  // What a killed maintenance run left beside the log goes now.
  maint::RemoveWorkFiles();

  // The settings come from the control record; the log is opened again
  // (and kept open) only once the mode is known.
  s.log.Open(logdata::kLogFileName);
  const bool whole_control_record = s.log.RecordCount() >= 1;
  s.log.ReadRecord(1);
  s.log.Close();
  const logdata::LogRecord control = s.log.current();
  // A first record that is missing, cut short or without its tag is no
  // control record: the log was never set up, and nothing of it is used.
  if (!whole_control_record || !logdata::IsControlRecord(control)) {
    return RefuseNotInstalled(actions);
  }

  ApplyColourTable(control, s.colours);
  s.time_zone = logdata::TimeZoneHours(control);
  if (logdata::UserCallBlank(control)) return RefuseNotInstalled(actions);
  s.user_call = logdata::UserCallText(control);

  const StartMode mode = ParseCommandLine(argument);
  if (mode.kind == StartMode::Kind::kBriska) {
    // The hand-over never opens the log: BRISKA may want the files itself.
    s.logbook.Unlock();
    if (auto briska = platform::FindBriska()) {
      platform::RunChild({*briska, mode.argument});
      return kExitOk;
    }
    actions.EnsureScreen();
    platform::MessageBox("BRISKA not found", platform::kMbOk, "");
    return kExitNotInstalled;
  }

  // A log that cannot be written is said so, with the system's reason,
  // before any form opens (not when the first contact is saved); a missing
  // QSL.IDX is made anew and an add that a kill interrupted made whole.
  const logbook::OpenResult opened = s.logbook.OpenFiles();
  if (opened.status == logbook::OpenResult::Status::kUnwritable)
    platform::FatalFileError("write", opened.file, opened.error);

  actions.EnsureScreen();
  for (const std::string& notice : opened.notices)
    platform::MessageBox(notice, platform::kMbOk, "KESTO log repaired");
  CompletePartialRecord(s);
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
    default: {
      // Contacts from WSJT-X are logged while the main menu runs.
      wsjtx_log::WsjtxLink wsjtx(s);
      wsjtx.StartFromEnvironment();
      s.form_state = session::form_state::kAdd;
      actions.ShowMainMenu(s);
      break;
    }
  }
  s.logbook.Close();
  return kExitOk;
}

}  // namespace kesto::shell
