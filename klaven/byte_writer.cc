#include "klaven/byte_writer.h"

#include <unistd.h>

#include <cerrno>

#include "klaven/failure.h"

namespace kesto::klaven {

ByteWriter::ByteWriter(int fd, size_t capacity, int error_code, std::string error_message)
    : fd_(fd),
      buf_(capacity + kCopySlack),  // room for PutRecord's block copy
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
  size_t n = used_;
  used_ = 0;
  WriteAll(buf_.data(), n);
}

void ByteWriter::PutSlow(const uint8_t* data, size_t n) {
  Flush();
  if (n >= cap_) {
    WriteAll(data, n);
    return;
  }
  std::memcpy(buf_.data(), data, n);
  used_ = n;
}

}  // namespace kesto::klaven
