/*
 * Collects records in memory and writes them to a newly truncated file in large blocks.
 * WriteContact packs its record and passes it to WriteRaw, which numbers records from 1 and
 * flushes a full buffer. Finish writes the remainder and closes the file; the destructor calls it
 * if the file is still open.
 */
#include "logdata/log_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "logdata/record_codec.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_calls.h"

namespace kesto::logdata {
namespace {

constexpr std::size_t kBufferRecords = 8192;  // 1.6 MB a write

}  // namespace

LogWriter::LogWriter(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) platform::FatalFileError("create", path_, errno);
  buffer_.reserve(kBufferRecords * kRecordLength);
}

LogWriter::~LogWriter() {
  if (fd_ >= 0) Finish();
}

std::int32_t LogWriter::WriteRaw(const LogRecord& record) {
  buffer_.insert(buffer_.end(), record.begin(), record.end());
  // The buffer is full at 8192 x 200 = 1,638,400 bytes. The reserve in the constructor covers
  // this, so the insert above does not reallocate.
  if (buffer_.size() >= kBufferRecords * kRecordLength) Flush();
  return ++records_;
}

std::int32_t LogWriter::WriteContact(const LogRecord& memory) {
  return WriteRaw(PackRecord(memory));
}

void LogWriter::Flush() {
  const std::uint8_t* data = buffer_.data();
  std::size_t left = buffer_.size();
  if (!platform::WriteAll(fd_, data, left)) platform::FatalFileError("write", path_, errno);
  buffer_.clear();
}

void LogWriter::Finish() {
  if (fd_ < 0) return;
  Flush();
  if (::close(fd_) != 0) {
    fd_ = -1;
    platform::FatalFileError("write", path_, errno);
  }
  fd_ = -1;
}

}  // namespace kesto::logdata
