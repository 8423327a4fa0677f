#ifndef KESTO_ADIF_LOG_FILES_H_
#define KESTO_ADIF_LOG_FILES_H_

// KESTO.DAT of the current directory read through a read-only mapping: the
// export and the import's duplicate check read every record once, in order.

#include <cstdint>
#include <string>

#include "logdata/log_record.h"
#include "platform/log_lock.h"

namespace kesto::adif {

// Finishes a replacement of the log's four files that a kill interrupted
// (the intent file of logdata/log_replacement.h), before anything reads the
// log. Takes the log lock into `lock` for it when the lock is not held yet.
// False with `error` set when the log is in use or the intent is damaged.
bool FinishInterruptedReplacement(platform::LogLock& lock, std::string& error);

class MappedLog {
 public:
  MappedLog() = default;
  ~MappedLog();
  MappedLog(const MappedLog&) = delete;
  MappedLog& operator=(const MappedLog&) = delete;

  // Maps KESTO.DAT (any case). False, with `error` set, when there is none,
  // it cannot be read, or its record 1 is not a control record.
  bool Open(std::string& error);

  // File length / 200, the control record included.
  std::int32_t RecordCount() const { return count_; }
  // REQUIRES: 1 <= n <= RecordCount().
  logdata::LogRecord Record(std::int32_t n) const;
  // Contact n as stored, with a legacy Date ("mm/dd/y") or Time ("hh:mm")
  // converted as reading it would (record_codec.h) into `scratch`; nothing
  // is written. The result is the mapped record itself or `scratch`.
  // REQUIRES: 2 <= n <= RecordCount().
  const logdata::LogRecord& Contact(std::int32_t n, logdata::LogRecord& scratch) const;
  // True when contact n carries the delete mark.
  bool Deleted(std::int32_t n) const;
  // The records as stored, RecordCount() x 200 bytes.
  const std::uint8_t* Bytes() const { return data_; }
  // The path the log was found under.
  const std::string& path() const { return path_; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::int32_t count_ = 0;
  std::string path_;
};

}  // namespace kesto::adif

#endif  // KESTO_ADIF_LOG_FILES_H_
