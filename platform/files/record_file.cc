#include "platform/files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/terminal/fatal.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_names.h"

namespace kesto::platform {
namespace {

// A record number below 1 or a buffer of the wrong size is a fault of the
// caller; it ends the program like the DOS "Bad record number" did.
void CheckRecord(const std::string& path, std::int32_t n, std::size_t size,
                 std::size_t record_length) {
  if (n < 1) {
    FatalExit(
        std::string(ProgramName()) + ": bad record number " + std::to_string(n) + " in " + path, 2);
  }
  if (size != record_length) {
    FatalExit(std::string(ProgramName()) + ": record buffer of " + std::to_string(size) +
                  " bytes for " + path + " (records of " + std::to_string(record_length) + ")",
              2);
  }
}

off_t Offset(std::int32_t n, std::size_t record_length) {
  return static_cast<off_t>(n - 1) * static_cast<off_t>(record_length);
}

}  // namespace

RecordFile::RecordFile(std::string_view name, std::size_t record_length)
    : record_length_(record_length), path_(NameForWrite(name)) {
  if (record_length == 0)
    FatalExit(std::string(ProgramName()) + ": record length 0 for " + path_, 2);
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    // A write-protected file can still be read; a write to it is the error.
    // A missing file in a write-protected directory is reported with the
    // reason it could not be made, not as missing.
    const int refused = errno;
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) errno = refused;
  }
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

void RecordFile::WillNeed(std::int32_t n) const {
  if (fd_ < 0 || n < 1) return;
  (void)posix_fadvise(fd_, Offset(n, record_length_), static_cast<off_t>(record_length_),
                      POSIX_FADV_WILLNEED);
}

void RecordFile::Read(std::int32_t n, std::span<std::uint8_t> buffer) const {
  CheckRecord(path_, n, buffer.size(), record_length_);
  if (fd_ < 0) FatalFileError("read", path_, EBADF);
  std::size_t done = 0;
  const off_t offset = Offset(n, record_length_);
  while (done < buffer.size()) {
    const ssize_t got =
        pread(fd_, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      FatalFileError("read", path_, errno);
    }
    if (got == 0) break;  // end of file
    done += static_cast<std::size_t>(got);
  }
  std::memset(buffer.data() + done, 0, buffer.size() - done);
}

void RecordFile::Write(std::int32_t n, std::span<const std::uint8_t> buffer) {
  CheckRecord(path_, n, buffer.size(), record_length_);
  if (const int error = TryWrite(n, buffer)) FatalFileError("write", path_, error);
}

int RecordFile::TryWrite(std::int32_t first, std::span<const std::uint8_t> bytes) {
  if (first < 1 || record_length_ == 0 || bytes.size() % record_length_ != 0)
    CheckRecord(path_, first, bytes.size(), record_length_);
  if (fd_ < 0) return EBADF;
  std::size_t done = 0;
  const off_t offset = Offset(first, record_length_);
  while (done < bytes.size()) {
    const ssize_t put = FilePwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (put == 0) return ENOSPC;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

int RecordFile::TryTruncate(std::int64_t length) {
  if (fd_ < 0) return EBADF;
  while (FileFtruncate(fd_, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

std::int64_t RecordFile::LengthBytes() const {
  if (fd_ < 0) FatalFileError("read", path_, EBADF);
  struct stat st;
  if (fstat(fd_, &st) != 0) FatalFileError("read", path_, errno);
  return static_cast<std::int64_t>(st.st_size);
}

void RecordFile::Close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  // Linux releases the descriptor even when close reports EINTR; only an I/O
  // error means written records may be lost.
  if (close(fd) != 0 && errno == EIO) FatalFileError("close", path_, errno);
}

}  // namespace kesto::platform
