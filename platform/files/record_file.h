#ifndef KESTO_PLATFORM_RECORD_FILE_H_
#define KESTO_PLATFORM_RECORD_FILE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kesto::platform {

// A random-access file of fixed-length records: record n (from 1) lives at
// offset (n - 1) x length. Opening creates a missing file (as a DOS random
// open does); writing past the end extends it. Failures of the file itself
// (cannot open, read or write error, disk full) are platform errors: they end
// the program through FatalFileError.
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(std::string_view name, std::size_t record_length);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  std::size_t record_length() const { return record_length_; }
  const std::string& path() const { return path_; }

  // REQUIRES: buffer.size() == record_length(), n >= 1. Bytes past the end of
  // the file read as zeros.
  void Read(std::int32_t n, std::span<std::uint8_t> buffer) const;
  // Tells the kernel that record n will be read soon, so that the reads of
  // several records (a browse page) go to the disk together. Only advice:
  // nothing fails.
  void WillNeed(std::int32_t n) const;
  // REQUIRES: buffer.size() == record_length(), n >= 1.
  void Write(std::int32_t n, std::span<const std::uint8_t> buffer);
  std::int64_t LengthBytes() const;

  // For writers that undo what a failed write began (the log's add): the
  // failure is returned instead of ending the program.
  // REQUIRES: bytes.size() a multiple of record_length(), first >= 1. Writes
  // the records from number `first` on; 0, or the errno of the failure (a
  // write that stops short, as on a full disk, is ENOSPC). Part of the bytes
  // may be on the file then.
  int TryWrite(std::int32_t first, std::span<const std::uint8_t> bytes);
  // Cuts or extends the file to `length` bytes; 0 or errno.
  int TryTruncate(std::int64_t length);
  void Close();

 private:
  int fd_ = -1;
  std::size_t record_length_ = 0;
  std::string path_;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_RECORD_FILE_H_
