#include "index/block_io.h"

#include <unistd.h>

#include <cerrno>

#include "index/block_cache.h"
#include "index/idx_fatal.h"

namespace kesto::index {

IoCounters& IoStats() {
  static IoCounters counters;
  return counters;
}

bool ReadBlock(int fd, int64_t pos, uint8_t* data, int size) {
  bool sound = false;
  if (BlockCache::Get().Read(fd, pos, data, size, &sound)) {
    ++IoStats().cache_hits;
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
    BlockCache::Get().Written(fd, pos, size);
  } else {
    BlockCache::Get().Drop(fd, pos, size);
  }
  if (n != size) IdxFatal(kWriteError, static_cast<long>(pos));
}

}  // namespace kesto::index
