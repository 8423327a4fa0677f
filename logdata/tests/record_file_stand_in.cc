// A test-only RecordFile over plain POSIX calls, linked while the platform's
// own record file is not yet part of the build. It keeps the header's
// contract: missing files are created, reads past the end give zeros, file
// errors are fatal.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fatal.h"
#include "platform/record_file.h"

namespace kesto::platform {

RecordFile::RecordFile(std::string_view name, std::size_t record_length)
    : record_length_(record_length), path_(name) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT, 0644);
  if (fd_ < 0) FatalFileError("open", path_, errno);
}

RecordFile::~RecordFile() { Close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      record_length_(other.record_length_),
      path_(std::move(other.path_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    record_length_ = other.record_length_;
    path_ = std::move(other.path_);
  }
  return *this;
}

void RecordFile::Read(std::int32_t n, std::span<std::uint8_t> buffer) const {
  std::fill(buffer.begin(), buffer.end(), 0);
  const off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(record_length_);
  if (::pread(fd_, buffer.data(), buffer.size(), offset) < 0) FatalFileError("read", path_, errno);
}

void RecordFile::Write(std::int32_t n, std::span<const std::uint8_t> buffer) {
  const off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(record_length_);
  if (::pwrite(fd_, buffer.data(), buffer.size(), offset) != static_cast<ssize_t>(buffer.size())) {
    FatalFileError("write", path_, errno);
  }
}

std::int64_t RecordFile::LengthBytes() const {
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end < 0) FatalFileError("seek", path_, errno);
  return end;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kesto::platform
