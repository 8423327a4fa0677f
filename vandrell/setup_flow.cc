/*
 * Runs the setup from taking the log's lock to the closing message, with the questions put through
 * SetupUi. RunSetup tests the files for writing, checks them and converts a log whose first record
 * is no control record. Only then does it read the settings from record 1, let the operator change
 * them and write the record back. Leaving the call sign or time zone question returns before that
 * write, so the stored settings stay as they were.
 */
#include "vandrell/setup_flow.h"

#include <optional>

#include "logdata/control_record.h"
#include "logdata/log_record.h"
#include "platform/devices/clock.h"
#include "platform/forms/dialogs.h"
#include "platform/files/record_file.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"
#include "platform/devices/sound.h"
#include "platform/files/write_check.h"
#include "vandrell/data_files.h"
#include "vandrell/heading_question.h"
#include "vandrell/leftovers.h"
#include "vandrell/log_conversion.h"
#include "vandrell/setup_files.h"
#include "vandrell/station_settings.h"
#include "vandrell/time_zone.h"
#include "vandrell/user_call.h"

namespace kesto::vandrell {
namespace {

logdata::LogRecord ReadFirstRecord(platform::RecordFile& log) {
  logdata::LogRecord record{};
  log.Read(1, record);
  return record;
}

void AskAboutLeftovers(SetupUi& ui) {
  if (!AnyLeftoverExists()) return;
  const int answer =
      ui.Message("Files for an old version of KESTO have been found.\r\nDo you want them removed?",
                 platform::kMbYesNo, "Old KESTO");
  if (answer == platform::kAnswerYes) RemoveLeftovers();
}

// Newreg, then the time zone; false when the operator left either with Esc.
bool AskCallAndTimeZone(SetupUi& ui, StationSettings& settings) {
  const std::optional<std::string> call = ui.Newreg();
  if (!call) return false;
  const std::optional<std::string> time_zone = AskTimeZone(ui);
  if (!time_zone) return false;
  // Both answers are in before either is copied, so Esc at the time zone leaves `settings`
  // unchanged.
  settings.user_call = *call;
  settings.time_zone = *time_zone;
  return true;
}

}  // namespace

std::optional<std::string> AskTimeZone(SetupUi& ui) {
  for (;;) {
    const std::string answer =
        ui.Input(kTimeZonePrompt, "User time", ProposedTimeZone(platform::UtcOffsetHours()));
    // A cancelled box and an empty line look the same here, so both end the question instead of
    // repeating it.
    if (answer.empty()) return std::nullopt;
    if (std::optional<std::string> kept = AcceptTimeZone(answer)) return *kept;
    platform::TwoToneAlarm();
    ui.Message("You must enter a proper value here", platform::kMbOk, "User time");
  }
}

SetupEnd RunSetup(SetupUi& ui) {
  platform::LogLock lock;
  return RunSetup(ui, lock);
}

SetupEnd RunSetup(SetupUi& ui, platform::LogLock& lock) {
  using Status = platform::LogLock::Status;
  if (lock.Take() == Status::kInUse) return SetupEnd::kLogInUse;
  // A log that cannot be written is reported with the real reason before
  // anything is asked or made.
  if (const auto refusal =
          platform::FirstUnwritable({kLogFile, kLogIndex, kQslStatsFile, kQslIndex})) {
    platform::FatalFileError("write", refusal->name, refusal->error);
  }
  ui.SetTextScreen();
  // In a directory without a log the call sign and time zone are asked
  // before anything is made, so that Esc there leaves the directory as it was.
  std::optional<StationSettings> asked_first;
  // An index alone is enough to skip this; the call sign then waits until the control record has
  // been read.
  if (!platform::FileExists(kLogFile) && !platform::FileExists(kLogIndex)) {
    StationSettings first;
    if (!AskCallAndTimeZone(ui, first)) return SetupEnd::kEndedByNewreg;
    asked_first = first;
  }
  CheckDataFiles(ui, lock);
  AskAboutLeftovers(ui);

  platform::RecordFile log(kLogFile, kLogRecordLength);
  // A KESTO.IDX without its log: the log just made here is locked too.
  if (lock.Take() == Status::kInUse) return SetupEnd::kLogInUse;
  logdata::LogRecord control = ReadFirstRecord(log);
  if (!logdata::IsControlRecord(control)) {
    // The file is closed for the conversion and opened anew after it. Record 1 is read again
    // because the copy in `control` predates the conversion.
    log.Close();
    ConvertOldLog(ui);
    log = platform::RecordFile(kLogFile, kLogRecordLength);
    control = ReadFirstRecord(log);
  }

  StationSettings settings = SettingsFromControl(control);
  // The answers given at the start replace what the control record holds; the printer type still
  // comes from the record.
  if (asked_first) {
    settings.user_call = asked_first->user_call;
    settings.time_zone = asked_first->time_zone;
  } else if (UserCallIsBlank(settings.user_call)) {
    if (!AskCallAndTimeZone(ui, settings)) return SetupEnd::kEndedByNewreg;
  } else {
    // No is the default button, so Enter keeps the call sign. Yes asks for the time zone again as
    // well as the call.
    const int answer =
        ui.Message(UserCallShown(settings.user_call) + ", do you want to change your call sign?",
                   platform::kMbYesNo | platform::kMbDefaultSecond, "Call change");
    if (answer == platform::kAnswerYes && !AskCallAndTimeZone(ui, settings)) {
      return SetupEnd::kEndedByNewreg;
    }
  }

  settings.printer_type = ui.Setupprt(settings.printer_type);

  // The settings go into the record read above, not into an empty one, so the bytes that they do
  // not cover are written back unchanged.
  StoreSettings(settings, control);
  log.Write(1, control);
  log.Close();

  OfferHeadingCalculation(ui, settings.user_call);
  ui.Message("Thanks for using KESTO.", platform::kMbOk, "");
  return SetupEnd::kStored;
}

}  // namespace kesto::vandrell
