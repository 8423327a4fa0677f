#include "index/block_io.h"

#include <unistd.h>

#include <cerrno>

#include "index/idx_fatal.h"
#include "index/mapped_files.h"

namespace kesto::index {

IoCounters& IoStats() {
  static IoCounters counters;
  return counters;
}

bool ReadBlock(int fd, int64_t pos, uint8_t* data, int size) {
  bool sound = false;
  if (MappedFiles::Get().Read(fd, pos, data, size, &sound)) {
    ++IoStats().mapped_reads;
    return sound;
  }
  ++IoStats().reads;
  ssize_t n;
  do {
    n = pread(fd, data, size, pos);
  } while (n < 0 && errno == EINTR);
  if (n != size) IdxFatal(kReadError, static_cast<long>(pos));
  return false;
}

void WriteBlock(int fd, int64_t pos, const uint8_t* data, int size) {
  ++IoStats().writes;
  ssize_t n;
  do {
    n = pwrite(fd, data, size, pos);
  } while (n < 0 && errno == EINTR);
  // A failed write may still have changed part of the file.
  if (n == size) {
    MappedFiles::Get().Written(fd, pos, size);
  } else {
    MappedFiles::Get().Drop(fd, pos, size);
  }
  if (n != size) IdxFatal(kWriteError, static_cast<long>(pos));
}

}  // namespace kesto::index
