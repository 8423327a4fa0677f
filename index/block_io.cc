#include "index/block_io.h"

#include <unistd.h>

#include <cerrno>

#include "index/idx_fatal.h"

namespace kesto::index {

IoCounters& IoStats() {
  static IoCounters counters;
  return counters;
}

void ReadBlock(int fd, int64_t pos, uint8_t* data, int size) {
  ++IoStats().reads;
  ssize_t n;
  do {
    n = pread(fd, data, size, pos);
  } while (n < 0 && errno == EINTR);
  if (n != size) IdxFatal(kReadError, static_cast<long>(pos));
}

void WriteBlock(int fd, int64_t pos, const uint8_t* data, int size) {
  ++IoStats().writes;
  ssize_t n;
  do {
    n = pwrite(fd, data, size, pos);
  } while (n < 0 && errno == EINTR);
  if (n != size) IdxFatal(kWriteError, static_cast<long>(pos));
}

}  // namespace kesto::index
