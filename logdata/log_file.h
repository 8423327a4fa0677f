#ifndef KESTO_LOGDATA_LOG_FILE_H_
#define KESTO_LOGDATA_LOG_FILE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "logdata/log_record.h"
#include "platform/files/record_file.h"

namespace kesto::logdata {

inline constexpr std::string_view kLogFileName = "KESTO.DAT";

// The open log file with the two buffers every form shares: the current
// record (the contact being worked on, in memory form) and the read buffer
// (the disk image of the record last read or written). File errors are the
// platform's: they end the program.
//
// Record numbers are not checked: callers keep them within 2..RecordCount()
// for contacts and use 1 only for the control record.
class LogFile {
 public:
  LogFile() = default;
  // Opens (creating when missing) the log file `name`.
  explicit LogFile(std::string_view name);

  void Open(std::string_view name = kLogFileName);
  void Close();
  bool is_open() const { return file_.is_open(); }

  LogRecord& current() { return current_; }
  const LogRecord& current() const { return current_; }
  LogRecord& read_buffer() { return read_buffer_; }
  const LogRecord& read_buffer() const { return read_buffer_; }

  // Reads record n into the read buffer. Record 1 (the control record) is
  // copied raw into the current record; a contact is unpacked into it, and a
  // legacy Date or Time is converted and written back to record n at once.
  void ReadRecord(std::int32_t n);
  // Packs the current record into the read buffer and writes it as record n.
  void WriteRecord(std::int32_t n);
  // Packs the current record and writes it as record (file length / 200) + 1;
  // returns that number. The current record keeps its memory form and the
  // read buffer is left alone. A partial last record (left by an outside
  // program or a full disk) is made whole first, so an append never writes
  // over a byte of it.
  std::int32_t AppendRecord();
  // File length / 200: the number of the last record, the control record
  // included.
  std::int32_t RecordCount() const;
  // Asks for record n ahead of its ReadRecord (see RecordFile::WillNeed).
  void WillNeed(std::int32_t n) const { file_.WillNeed(n); }

  // The bytes of a partial last record: file length % 200.
  std::size_t PartialRecordBytes() const;
  // Makes a partial last record whole (CompletePartialRecord: its bytes kept,
  // the rest those of an empty contact); returns how many bytes it had, 0
  // when the file ended in a whole record and nothing was written.
  std::size_t CompletePartialRecord();

  // Writes the read buffer unchanged as record n (undelete, a changed Qth
  // written into the stored form).
  void WriteReadBuffer(std::int32_t n);
  // Writes the current record raw as record 1: the control record is never
  // packed.
  void WriteControlRecord();

  // For the log's writer, which undoes a failed add instead of ending the
  // program: writes `stored` (records in their stored form) from record
  // `first` on, or sets the length in bytes; 0 or the errno of the failure.
  int TryWriteStored(std::int32_t first, std::span<const LogRecord> stored);
  int TryTruncate(std::int64_t length_bytes);
  // Record n as stored, touching neither buffer nor file.
  LogRecord ReadStored(std::int32_t n) const;
  const std::string& path() const { return file_.path(); }
  // The file's length in bytes.
  std::int64_t LengthBytes() const { return file_.LengthBytes(); }

  // Counts the changes other than appends (a contact written over, the file
  // opened or closed): a reader that keeps tables of the log rebuilds them
  // when this moves and reads only the new records when just the count grew.
  std::uint64_t rewrites() const { return rewrites_; }

 private:
  platform::RecordFile file_;
  LogRecord current_{};
  LogRecord read_buffer_{};
  std::uint64_t rewrites_ = 0;
};

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_LOG_FILE_H_
