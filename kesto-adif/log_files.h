#ifndef KESTO_KESTO_ADIF_LOG_FILES_H_
#define KESTO_KESTO_ADIF_LOG_FILES_H_

// KESTO.DAT of the current directory as kesto-adif reads it: mapped
// (logdata/mapped_log.h), checked to be a log, its contacts read in place.

#include <cstdint>
#include <string>

#include "logbook/logbook.h"
#include "logdata/log_record.h"
#include "logdata/mapped_log.h"
#include "platform/files/log_lock.h"

namespace kesto::adif {

// Finishes a replacement of the log's four files that a kill interrupted
// (the intent file of logdata/log_replacement.h), before anything reads the
// log. Takes the log lock into `lock` for it when the lock is not held yet.
// False with `error` set when the log is in use or the intent is damaged.
bool FinishInterruptedReplacement(platform::LogLock& lock, std::string& error);

class StoredLog;

// What every command that changes the log does first: opens `book` (the
// lock, an interrupted replacement or add finished) when `take_lock`, else
// only finishes an interrupted replacement, then maps the log. False with
// `error` set when any of it fails.
bool OpenLogToChange(logbook::Logbook& book, bool take_lock, StoredLog& log, std::string& error);

class StoredLog {
 public:
  // Maps KESTO.DAT (any case). False, with `error` set, when there is none,
  // it cannot be read, or its record 1 is not a control record.
  bool Open(std::string& error, logdata::MappedLog::Fill fill = logdata::MappedLog::Fill::kAtOpen);

  // File length / 200, the control record included.
  std::int32_t RecordCount() const { return map_.count(); }
  // REQUIRES: 1 <= n <= RecordCount().
  logdata::LogRecord Record(std::int32_t n) const { return map_.Record(n); }
  // Contact n as stored, with a legacy Date ("mm/dd/y") or Time ("hh:mm")
  // converted as reading it would (record_codec.h) into `scratch`; nothing
  // is written. The result is the mapped record itself or `scratch`.
  // REQUIRES: 2 <= n <= RecordCount().
  const logdata::LogRecord& Contact(std::int32_t n, logdata::LogRecord& scratch) const;
  // True when contact n carries the delete mark.
  bool Deleted(std::int32_t n) const { return logdata::IsDeleted(map_.At(n)); }
  // The records as stored, RecordCount() x 200 bytes.
  const std::uint8_t* Bytes() const { return map_.bytes(); }
  // The path the log was found under.
  const std::string& path() const { return path_; }

 private:
  logdata::MappedLog map_;
  std::string path_;
};

}  // namespace kesto::adif

#endif  // KESTO_KESTO_ADIF_LOG_FILES_H_
