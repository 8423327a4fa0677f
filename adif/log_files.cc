/*
 * Gives readers of the log a read-only view of its records, after any interrupted replacement has
 * been completed. FinishInterruptedReplacement() has to run before Open(), since it may change the
 * files that Open() maps. Open() sets the mapping and record count that the accessors then use
 * without checking their record number; the destructor releases the mapping.
 */
#include "adif/log_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_replacement.h"
#include "logdata/record_codec.h"
#include "platform/file_names.h"

namespace kesto::adif {

bool FinishInterruptedReplacement(platform::LogLock& lock, std::string& error) {
  if (!platform::FindFile(logdata::kIntentFileName)) return true;
  // Only a log in use stops the work here. A lock taken now stays with the caller's object after
  // the return.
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

MappedLog::~MappedLog() {
  if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

bool MappedLog::Open(std::string& error) {
  std::optional<std::string> path = platform::FindFile(logdata::kLogFileName);
  if (!path) {
    error = "there is no log (KESTO.DAT) here; run vandrell to set one up";
    return false;
  }
  path_ = *path;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path_ + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // The message is built before the close, which could change errno.
    error = "cannot read " + path_ + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  size_ = static_cast<std::size_t>(st.st_size);
  // The division drops an incomplete record at the end: 1050 bytes count as 5 records.
  count_ = static_cast<std::int32_t>(size_ / logdata::kRecordLength);
  // mmap refuses a length of 0, so an empty file skips it and is turned down by the count test
  // below.
  if (size_ > 0) {
    void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      error = "cannot read " + path_ + ": " + std::strerror(errno);
      ::close(fd);
      size_ = 0;
      return false;
    }
    ::madvise(map, size_, MADV_SEQUENTIAL);
    data_ = static_cast<const std::uint8_t*>(map);
  }
  ::close(fd);
  // The count is tested first because Record(1) would otherwise read through a null data_.
  if (count_ < 1 || !logdata::IsControlRecord(Record(1))) {
    error = path_ + " is not a KESTO log: its first record is not the control record";
    return false;
  }
  return true;
}

logdata::LogRecord MappedLog::Record(std::int32_t n) const {
  logdata::LogRecord r;
  std::memcpy(r.data(), data_ + static_cast<std::size_t>(n - 1) * logdata::kRecordLength,
              logdata::kRecordLength);
  return r;
}

}  // namespace kesto::adif

namespace kesto::adif {

// The result points into the mapping or at `scratch`, so it holds only while this object lives and
// until `scratch` is used again.
const logdata::LogRecord& MappedLog::Contact(std::int32_t n, logdata::LogRecord& scratch) const {
  // LogRecord is a byte array: the mapping holds the records in its shape.
  const auto& raw = *reinterpret_cast<const logdata::LogRecord*>(
      data_ + static_cast<std::size_t>(n - 1) * logdata::kRecordLength);
  // Only the legacy shapes need the unpacking, which costs more than the
  // rest of an export.
  const std::string_view date = logdata::RawText(raw, logdata::field::Date);
  const std::string_view time = logdata::RawText(raw, logdata::field::Time);
  if (date.find('/') == std::string_view::npos && time.find(':') == std::string_view::npos)
    return raw;
  scratch = logdata::UnpackRecord(raw).disk;
  return scratch;
}

// Reads the one mark byte in place, without copying or converting the record.
bool MappedLog::Deleted(std::int32_t n) const {
  return data_[static_cast<std::size_t>(n - 1) * logdata::kRecordLength +
               logdata::field::DelMark.offset] == logdata::kDelMarkDeleted;
}

}  // namespace kesto::adif
