/*
 * Covers the less frequent steps of reading a run back: Next decodes from the buffer and comes
 * here to top it up, to decode a number longer than one byte, or to end the program when a check
 * fails.
 */
#include "klaven/run_format.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kesto::klaven {

RunReader::RunReader(uint8_t* buffer, size_t bytes, size_t rec_len, int fd, uint64_t begin,
                     uint64_t end, uint64_t count)
    : record_(buffer),
      buf_(buffer + RecordPlace(rec_len)),
      cap_(bytes - RecordPlace(rec_len)),
      rec_len_(rec_len),
      max_record_(MaxRunRecordBytes(rec_len)),
      fd_(fd),
      pos_(begin),
      end_(end),
      left_(count) {
  // Callers size the buffer with BytesFor; a smaller one could not hold a record.
  if (bytes < BytesFor(rec_len)) std::abort();
}

void RunReader::Refill() {
  const size_t avail = tail_ - head_;
  // Unread bytes may overlap their new place, hence memmove; cap_ exceeds max_record_, so the loop
  // always has room to complete a record.
  std::memmove(buf_, buf_ + head_, avail);
  head_ = 0;
  tail_ = avail;
  while (tail_ < cap_ && pos_ < end_) {
    const uint64_t left = end_ - pos_;
    const size_t want = left < cap_ - tail_ ? static_cast<size_t>(left) : cap_ - tail_;
    const ssize_t got = pread(fd_, buf_ + tail_, want, static_cast<off_t>(pos_));
    if (got < 0) {
      if (errno == EINTR) continue;
      FailWithErrno(kExitIntermediateIo, "I/O error on intermediate file");
    }
    if (got == 0) Damaged();  // the file ends inside the run
    tail_ += static_cast<size_t>(got);
    pos_ += static_cast<uint64_t>(got);
  }
}

// Starts at p[1], after the shared count: 0x85 0x02 gives 5 + 256 = 261, so 130 text bytes and CR
// LF.
uint64_t RunReader::DecodeLongNumber(const uint8_t* p, size_t avail, size_t* at) const {
  uint64_t v = 0;
  size_t i = 1;
  for (int shift = 0;; shift += 7) {
    // Allows ten bytes at most, as shifting by 64 or more is undefined.
    if (i >= avail || shift > 63) Damaged();
    const uint8_t b = p[i++];
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (b < 0x80) break;
  }
  *at = i;
  return v;
}

void RunReader::Damaged() const {
  // No system call has failed here, so errno is set by hand.
  errno = EIO;
  FailWithErrno(kExitIntermediateIo, "I/O error on intermediate file");
}

}  // namespace kesto::klaven
