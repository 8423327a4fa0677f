#ifndef KESTO_LOGDATA_LOG_WRITER_H_
#define KESTO_LOGDATA_LOG_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_record.h"

namespace kesto::logdata {

// Writes a new log file front to back through a large buffer: the control
// record first, then the contacts packed as AppendRecord packs them. Meant
// for making a whole file at once (a demo log, a rebuilt log), where one
// system call per record would dominate. File errors are fatal, as for the
// record file.
class LogWriter {
 public:
  // Creates `path`, replacing a file of that name.
  explicit LogWriter(std::string path);
  // Finishes the file if Finish() was not called.
  ~LogWriter();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Appends the 200 bytes unchanged (the control record); returns its number.
  std::int32_t WriteRaw(const LogRecord& record);
  // Appends a contact given in memory form, packed; returns its number.
  std::int32_t WriteContact(const LogRecord& memory);
  // The number of records written so far.
  std::int32_t records() const { return records_; }
  // Writes out the buffer and closes the file.
  void Finish();

 private:
  void Flush();

  std::string path_;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::int32_t records_ = 0;
};

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_LOG_WRITER_H_
