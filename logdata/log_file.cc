/*
 * Reads and writes the log as numbered fixed-length records, converting between the stored form
 * and the one in memory. ReadRecord and WriteRecord work through two shared buffers: current_
 * holds the memory form, read_buffer_ the stored one. Record 1 is the exception and passes through
 * unconverted.
 */
#include "logdata/log_file.h"

#include "logdata/record_codec.h"

namespace kesto::logdata {

LogFile::LogFile(std::string_view name) { Open(name); }

void LogFile::Open(std::string_view name) {
  file_ = platform::RecordFile(name, kRecordLength);
  ++rewrites_;
}

void LogFile::Close() {
  file_.Close();
  ++rewrites_;
}

void LogFile::ReadRecord(std::int32_t n) {
  file_.Read(n, read_buffer_);
  if (n == 1) {
    current_ = read_buffer_;
    return;
  }
  UnpackedRecord unpacked = UnpackRecord(read_buffer_);
  current_ = unpacked.memory;
  read_buffer_ = unpacked.disk;
  // Reading can therefore write: a record that unpacking changed is stored again at once.
  if (unpacked.rewritten) file_.Write(n, read_buffer_);
}

void LogFile::WriteRecord(std::int32_t n) {
  read_buffer_ = PackRecord(current_);
  file_.Write(n, read_buffer_);
  ++rewrites_;
}

std::int32_t LogFile::AppendRecord() {
  // Must come before the count: in a file of 450 bytes with 200-byte records, the fragment becomes
  // record 3 and the new one is 4.
  CompletePartialRecord();
  const std::int32_t n = RecordCount() + 1;
  file_.Write(n, PackRecord(current_));
  return n;
}

std::int32_t LogFile::RecordCount() const {
  return static_cast<std::int32_t>(file_.LengthBytes() / static_cast<std::int64_t>(kRecordLength));
}

std::size_t LogFile::PartialRecordBytes() const {
  return static_cast<std::size_t>(file_.LengthBytes() % static_cast<std::int64_t>(kRecordLength));
}

std::size_t LogFile::CompletePartialRecord() {
  const std::size_t kept = PartialRecordBytes();
  if (kept == 0) return 0;
  const std::int32_t n = RecordCount() + 1;
  LogRecord fragment{};
  file_.Read(n, fragment);  // the bytes past the end read as zeros
  // The qualifier picks the free function over this member of the same name.
  file_.Write(n, logdata::CompletePartialRecord(fragment, kept));
  return kept;
}

void LogFile::WriteReadBuffer(std::int32_t n) {
  file_.Write(n, read_buffer_);
  ++rewrites_;
}

int LogFile::TryWriteStored(std::int32_t first, std::span<const LogRecord> stored) {
  // front() needs at least one record.
  if (stored.empty()) return 0;
  if (first <= RecordCount()) ++rewrites_;  // over stored records, not after them
  return file_.TryWrite(first, {stored.front().data(), stored.size() * kRecordLength});
}

// Leaves current_ and read_buffer_ untouched and does no unpacking.
LogRecord LogFile::ReadStored(std::int32_t n) const {
  LogRecord stored{};
  file_.Read(n, stored);
  return stored;
}

int LogFile::TryTruncate(std::int64_t length_bytes) {
  ++rewrites_;
  return file_.TryTruncate(length_bytes);
}

// Stores current_ unpacked, as ReadRecord expects of record 1.
void LogFile::WriteControlRecord() { file_.Write(1, current_); }

}  // namespace kesto::logdata
