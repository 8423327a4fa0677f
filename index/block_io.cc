#include "index/block_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "index/idx_fatal.h"
#include "index/index_format.h"
#include "index/mapped_files.h"
#include "platform/files/file_calls.h"

namespace kesto::index {
namespace {

// A new block that could be written only in part (a full disk) would leave
// the file ending inside it, off the 1030 + 1024 * k grid that every reader
// and the check insist on, although the tree on disk is whole. The part is
// cut off again, so the file ends after its last whole block.
void CutBackPartialBlock(int fd, int64_t pos, int size) {
  struct stat st;
  if (!OnNodeGrid(pos) || size != kNodeSize || fstat(fd, &st) != 0) return;
  if (st.st_size > pos && st.st_size < pos + size) {
    while (platform::FileFtruncate(fd, pos) != 0 && errno == EINTR) {
    }
  }
}

}  // namespace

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
    n = platform::FilePwrite(fd, data, static_cast<std::size_t>(size), pos);
  } while (n < 0 && errno == EINTR);
  // A failed write may still have changed part of the file.
  if (n == size) {
    MappedFiles::Get().Written(fd, pos, size);
    return;
  }
  MappedFiles::Get().Drop(fd, pos, size);
  CutBackPartialBlock(fd, pos, size);
  IdxFatal(kWriteError, static_cast<long>(pos));
}

}  // namespace kesto::index
