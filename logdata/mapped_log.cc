/*
 * Maps a whole log file for reading and hands out records by their number. Open drops an earlier
 * mapping, checks the file's size and sets the base, length and count together; Close unmaps and
 * clears them. References from At and the pointer from bytes() end with the mapping, while Record
 * returns a copy that outlives it.
 */
#include "logdata/mapped_log.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/file_names.h"

namespace kesto::logdata {

MappedLog::~MappedLog() { Close(); }

bool MappedLog::Open(std::string_view name, std::string* error, Fill fill) {
  Close();
  std::optional<std::string> path = platform::FindFile(name);
  if (!path) {
    *error = std::string(name) + " is missing";
    return false;
  }
  int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    *error = "cannot read " + std::string(name) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  // The upper bound keeps the record count within int32_t for the cast below.
  if (st.st_size < static_cast<off_t>(kRecordLength) ||
      st.st_size / static_cast<off_t>(kRecordLength) > INT32_MAX) {
    close(fd);
    *error = std::string(name) + " holds no control record";
    return false;
  }
  const int populate = fill == Fill::kAtOpen ? MAP_POPULATE : 0;
  void* base =
      mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | populate, fd, 0);
  // Kept because close may change errno before the message is built. The mapping itself stays
  // valid once the descriptor is closed.
  int saved = errno;
  close(fd);
  if (base == MAP_FAILED) {
    *error = "cannot read " + std::string(name) + ": " + std::strerror(saved);
    return false;
  }
  madvise(base, static_cast<size_t>(st.st_size), MADV_WILLNEED);
  base_ = static_cast<const std::uint8_t*>(base);
  length_ = static_cast<size_t>(st.st_size);
  // A partial last record is not counted: 450 bytes give 2 records.
  count_ = static_cast<std::int32_t>(length_ / kRecordLength);
  return true;
}

void MappedLog::Close() {
  if (base_ != nullptr) munmap(const_cast<std::uint8_t*>(base_), length_);
  base_ = nullptr;
  length_ = 0;
  count_ = 0;
}

LogRecord MappedLog::Record(std::int32_t n) const {
  LogRecord r;
  std::memcpy(r.data(), base_ + static_cast<size_t>(n - 1) * kRecordLength, r.size());
  return r;
}

}  // namespace kesto::logdata
