#ifndef KESTO_LOGDATA_MAPPED_LOG_H_
#define KESTO_LOGDATA_MAPPED_LOG_H_

// A log file (KESTO.DAT, KESTO.DDD) mapped read-only, so that the passes of
// maintenance and of a report read a million records without a system call
// each and never write to it.

#include <cstdint>
#include <string>
#include <string_view>

#include "logdata/log_record.h"

namespace kesto::logdata {

class MappedLog {
 public:
  MappedLog() = default;
  ~MappedLog();
  MappedLog(const MappedLog&) = delete;
  MappedLog& operator=(const MappedLog&) = delete;

  // When the pages come into the mapping: all when it is made, or each as
  // it is first read (readers on several threads then bring in their own).
  enum class Fill { kAtOpen, kOnRead };

  // Maps the file `name` (name matched without regard to case). False with
  // *error when it is missing, unreadable or holds no whole record.
  bool Open(std::string_view name, std::string* error, Fill fill = Fill::kAtOpen);
  void Close();

  // File length / 200.
  std::int32_t count() const { return count_; }
  // REQUIRES: 1 <= n <= count().
  LogRecord Record(std::int32_t n) const;
  // Record n in place, valid while the file stays mapped (no copy, for
  // readers of every record). REQUIRES: 1 <= n <= count().
  const LogRecord& At(std::int32_t n) const {
    // LogRecord is a byte array: the mapping holds records in its shape.
    return *reinterpret_cast<const LogRecord*>(base_ + static_cast<std::size_t>(n - 1) *
                                                           kRecordLength);
  }
  // The mapped records, count() x 200 bytes.
  const std::uint8_t* bytes() const { return base_; }

 private:
  const std::uint8_t* base_ = nullptr;
  std::size_t length_ = 0;
  std::int32_t count_ = 0;
};

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_MAPPED_LOG_H_
