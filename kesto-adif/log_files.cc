/*
 * Gets the log ready for the kesto-adif commands: a replacement cut off midway is completed first,
 * then the log is mapped and its first record checked. The order matters, since a mapping made
 * earlier could show the files from before the replacement. Contacts are then read from the
 * mapping, converted only when in a legacy shape.
 */
#include "kesto-adif/log_files.h"

#include <optional>
#include <string_view>

#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_replacement.h"
#include "logdata/record_codec.h"
#include "platform/files/file_names.h"

namespace kesto::adif {

bool FinishInterruptedReplacement(platform::LogLock& lock, std::string& error) {
  if (!platform::FindFile(logdata::kIntentFileName)) return true;
  // A lock the caller already holds is not taken again. Only kInUse stops here; kNoLog goes on.
  if (!lock.held() && lock.Take() == platform::LogLock::Status::kInUse) {
    error = lock.InUseMessage();
    return false;
  }
  std::string why;
  if (logdata::FinishLogReplacement(&why) == logdata::FinishResult::kDamaged) {
    error = why;
    return false;
  }
  return true;
}

bool OpenLogToChange(logbook::Logbook& book, bool take_lock, StoredLog& log, std::string& error) {
  if (take_lock) {
    const logbook::OpenResult opened = book.Open();
    if (!opened.ok()) {
      error = opened.message;
      return false;
    }
  } else {
    platform::LogLock lock;
    if (!FinishInterruptedReplacement(lock, error)) return false;
  }
  return log.Open(error);
}

bool StoredLog::Open(std::string& error, logdata::MappedLog::Fill fill) {
  std::optional<std::string> path = platform::FindFile(logdata::kLogFileName);
  if (!path) {
    error = "there is no log (KESTO.DAT) here; run vandrell to set one up";
    return false;
  }
  path_ = *path;
  if (!map_.Open(path_, &error, fill)) return false;
  if (!logdata::IsControlRecord(map_.At(1))) {
    error = path_ + " is not a KESTO log: its first record is not the control record";
    return false;
  }
  return true;
}

const logdata::LogRecord& StoredLog::Contact(std::int32_t n, logdata::LogRecord& scratch) const {
  const logdata::LogRecord& raw = map_.At(n);
  // Only the legacy shapes need the unpacking, which costs more than the
  // rest of an export.
  const std::string_view date = logdata::RawText(raw, logdata::field::Date);
  const std::string_view time = logdata::RawText(raw, logdata::field::Time);
  // A Time of "14:30" has a colon and goes through `scratch`; "1430" with a slashless Date returns
  // the mapped record. The next conversion into the same `scratch` overwrites the earlier result.
  if (date.find('/') == std::string_view::npos && time.find(':') == std::string_view::npos)
    return raw;
  scratch = logdata::UnpackRecord(raw).disk;
  return scratch;
}

}  // namespace kesto::adif
