/*
 * Collects appended bytes in memory and writes them to a file descriptor in large pieces. The
 * first error number is kept in errno_; once it is set, Append drops its data and Flush writes
 * nothing, so callers can append freely and test the result once, in Finish.
 */
#include "kesto/maint/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_names.h"

namespace kesto::maint {
namespace {
constexpr std::size_t kBufferSize = 1 << 20;
}  // namespace

WorkFile::WorkFile(std::string_view name) : name_(name) {
  std::string path = platform::NameForWrite(name);
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) errno_ = errno;
  buffer_.reserve(kBufferSize);
}

// Closes without flushing: bytes still in the buffer are lost unless Finish ran first.
WorkFile::~WorkFile() {
  if (fd_ >= 0) close(fd_);
}

void WorkFile::Append(const void* data, std::size_t size) {
  if (errno_ != 0) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  buffer_.insert(buffer_.end(), p, p + size);
  if (buffer_.size() >= kBufferSize) Flush();
}

void WorkFile::Flush() {
  const std::uint8_t* p = buffer_.data();
  std::size_t left = buffer_.size();
  // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
  // interrupted call is simply repeated.
  while (errno_ == 0 && left > 0) {
    ssize_t n = write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      errno_ = errno;
    } else {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  buffer_.clear();
}

bool WorkFile::Finish(bool sync, std::string* error) {
  if (errno_ == 0) Flush();
  if (errno_ == 0 && sync && fsync(fd_) != 0) errno_ = errno;
  if (fd_ >= 0 && close(fd_) != 0 && errno_ == 0) errno_ = errno;
  // Keeps the destructor from closing the descriptor a second time.
  fd_ = -1;
  if (errno_ == 0) return true;
  *error = "cannot write " + name_ + ": " + std::strerror(errno_);
  return false;
}

}  // namespace kesto::maint
