/*
 * Gathers small writes in a buffer and passes them to the descriptor in whole pieces. The
 * destructor writes nothing, so the owner must call Flush at the end to get the last partial piece
 * out.
 */
#include "klaven/byte_writer.h"

#include <unistd.h>

#include <cerrno>

#include "klaven/failure.h"

namespace kesto::klaven {

ByteWriter::ByteWriter(int fd, size_t capacity, int error_code, std::string error_message)
    : fd_(fd),
      buf_(2 * capacity + kCopySlack),
      cap_(capacity),
      error_code_(error_code),
      error_message_(std::move(error_message)) {}

void ByteWriter::WriteAll(const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t done = write(fd_, data, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      FailWithErrno(error_code_, error_message_);
    }
    // Without this a write that takes nothing would repeat forever; errno is set by hand because
    // such a write reports no error.
    if (done == 0) {
      errno = ENOSPC;
      FailWithErrno(error_code_, error_message_);
    }
    data += done;
    n -= static_cast<size_t>(done);
    flushed_ += static_cast<uint64_t>(done);
  }
}

void ByteWriter::Flush() {
  const size_t n = used_;
  used_ = 0;
  WriteAll(buf_.data(), n);
}

void ByteWriter::WriteFullPieces() {
  size_t at = 0;
  while (used_ - at >= cap_) {
    WriteAll(buf_.data() + at, cap_);
    at += cap_;
  }
  std::memmove(buf_.data(), buf_.data() + at, used_ - at);
  used_ -= at;
}

void ByteWriter::PutLong(const uint8_t* data, size_t n) {
  // Longer than a piece: the buffer is topped up to a whole piece first, so
  // the writes stay on their boundaries.
  const size_t fill = cap_ - used_;
  // With capacity 8, 3 bytes held and 20 given, 5 complete the first piece, 8 go out directly and
  // 7 stay buffered.
  std::memcpy(buf_.data() + used_, data, fill);
  used_ = cap_;
  WriteFullPieces();
  data += fill;
  n -= fill;
  const size_t whole = n / cap_ * cap_;
  WriteAll(data, whole);
  std::memcpy(buf_.data(), data + whole, n - whole);
  used_ = n - whole;
}

}  // namespace kesto::klaven
