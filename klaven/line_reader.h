#ifndef KESTO_KLAVEN_LINE_READER_H_
#define KESTO_KLAVEN_LINE_READER_H_

#include <cstddef>
#include <cstdint>

#include "klaven/failure.h"

namespace kesto::klaven {

// One record as read: `view` is the text followed by a single '\n' (a CR of a
// CR LF line end is replaced by that '\n' in the reader's buffer), valid until
// the next call of Next. `crlf` tells how the line ended, so the record can be
// written back exactly as read.
struct LineRecord {
  uint8_t* view;
  size_t text_len;  // characters before the line end
  bool crlf;
  uint64_t offset;  // byte offset of the record in the stream
};

// Splits a byte stream into records of at most `rec_len` characters. The
// stream is either a descriptor read sequentially or a byte range of a file
// read with pread (a run of the intermediate file). The buffer is the
// caller's and must hold at least rec_len + 3 bytes, and kCopySlack readable
// bytes after `capacity` (the line scan reads in words).
class LineReader {
 public:
  LineReader(uint8_t* buffer, size_t capacity, size_t rec_len, int fd, Failure io_error);

  // Reads the range [begin, end) of the file with pread instead.
  void SetRange(uint64_t begin, uint64_t end);

  // The next record; false at the end of the stream. A read error ends the
  // program with `io_error`; a line longer than rec_len with exit code 4.
  // A last line without a line end gets one ('\n').
  bool Next(LineRecord* record);

  // True when no record is left (reads ahead if needed to know).
  bool AtEnd();

  uint64_t records() const { return records_; }

 private:
  void Fill();
  [[noreturn]] void TooLong() const;

  uint8_t* buf_;
  size_t cap_;
  size_t rec_len_;
  size_t max_bytes_;  // a record with its line end: rec_len + 2 (CR LF)
  int fd_;
  Failure io_error_;
  bool ranged_ = false;
  uint64_t pos_ = 0;  // next file position to read in range mode
  uint64_t end_ = 0;
  size_t head_ = 0;        // first unread byte in buf_
  size_t tail_ = 0;        // end of the bytes in buf_
  uint64_t consumed_ = 0;  // stream offset of buf_[0]
  bool eof_ = false;
  uint64_t records_ = 0;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_LINE_READER_H_
