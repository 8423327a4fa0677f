/*
 * Writes a file front to back and holds on to the first error, after which Append does nothing, so
 * a caller may append block after block and ask once, in Finish, whether all went well.
 */
#include "adif/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/file_names.h"

namespace kesto::adif {

WorkFile::WorkFile(std::string_view name) : path_(platform::NameForWrite(name)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) errno_ = errno;
}

WorkFile::~WorkFile() {
  if (fd_ >= 0) ::close(fd_);
}

void WorkFile::Append(const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (fd_ >= 0 && errno_ == 0 && size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so ENOSPC stands for it; otherwise the loop would not
      // end.
      errno_ = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool WorkFile::Finish(std::string& error) {
  if (errno_ == 0 && ::fsync(fd_) != 0) errno_ = errno;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno_ == 0) errno_ = errno;
  // Keeps the destructor from closing the descriptor a second time.
  fd_ = -1;
  if (errno_ == 0) return true;
  error = "cannot write " + path_ + ": " + std::strerror(errno_);
  return false;
}

bool CopyFile(std::string_view from, WorkFile& to) {
  const std::optional<std::string> path = platform::FindFile(from);
  if (!path) return false;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    to.Append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  // Only 0 means the end was reached. A failed write shows later, in the Finish of `to`.
  return n == 0;
}

}  // namespace kesto::adif
