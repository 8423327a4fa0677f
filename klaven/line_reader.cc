/*
 * Refills and drains the buffer behind LineReader, whose inline Next handles records already
 * complete in memory. Unread bytes lie in [head_, tail_) and consumed_ is the stream offset of
 * buf_[0]; code that moves or bypasses buffered bytes must keep consumed_ + head_ equal to the
 * offset of the next unread byte. ReadSome alone reads the descriptor and sets eof_.
 */
#include "klaven/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kesto::klaven {

LineReader::LineReader(uint8_t* buffer, size_t capacity, size_t rec_len, int fd, Failure io_error)
    : buf_(buffer),
      cap_(capacity),
      rec_len_(rec_len),
      max_bytes_(rec_len + 2),
      fd_(fd),
      io_error_(std::move(io_error)) {
  // Callers size the buffer with ReaderBufferSize; a smaller one would lose data.
  if (capacity < rec_len + 3) std::abort();
}

void LineReader::TooLong() const {
  char text[96];
  std::snprintf(text, sizeof text, "Record #%lu exceeds maximum length %d\n",
                static_cast<unsigned long>(records_ + 1), static_cast<int>(rec_len_));
  Fail(kExitRecordTooLong, text);
}

// Needs room above 0, since a read of no bytes returns 0 and would pass for the end of the stream.
size_t LineReader::ReadSome(uint8_t* to, size_t room) {
  for (;;) {
    const ssize_t got = read(fd_, to, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      Failure f = io_error_;
      f.with_error_text = true;
      f.error_number = errno;
      Fail(f);
    }
    if (got == 0) {
      eof_ = true;
      return 0;
    }
    return static_cast<size_t>(got);
  }
}

void LineReader::Fill() {
  // With head_ 90 and tail_ 100, ten bytes move to the front and consumed_ grows by 90.
  if (head_ > 0) {
    size_t avail = tail_ - head_;
    std::memmove(buf_, buf_ + head_, avail);
    consumed_ += head_;
    head_ = 0;
    tail_ = avail;
  }
  tail_ += ReadSome(buf_ + tail_, cap_ - tail_);
}

size_t LineReader::Pull(uint8_t* to, size_t max) {
  size_t avail = tail_ - head_;
  if (avail > 0) {
    size_t n = avail < max ? avail : max;
    std::memcpy(to, buf_ + head_, n);
    head_ += n;
    return n;
  }
  if (eof_) return 0;
  size_t got = ReadSome(to, max);
  consumed_ += got;  // bytes that went past the buffer
  return got;
}

void LineReader::PutBack(const uint8_t* data, size_t n) {
  size_t avail = tail_ - head_;
  // Callers give back at most what fits beside the bytes still buffered.
  if (n + avail > cap_) std::abort();
  // The buffered bytes must move first, as the returned ones overwrite the front. With an empty
  // buffer at offset 500, giving back 20 bytes sets the next offset to 480.
  std::memmove(buf_ + n, buf_ + head_, avail);
  std::memcpy(buf_, data, n);
  consumed_ = consumed_ + head_ - n;
  head_ = 0;
  tail_ = n + avail;
}

bool LineReader::NextAfterRefill(LineRecord* record) {
  for (;;) {
    if (TakeBuffered(record)) return true;
    size_t avail = tail_ - head_;
    uint8_t* start = buf_ + head_;
    // For rec_len 80, 82 bytes without a line feed cannot begin a valid record.
    if (avail >= max_bytes_) TooLong();
    if (eof_) {
      if (avail == 0) return false;
      // The last line has no line end: it gets one, a CR before it counting as
      // part of that line end.
      if (tail_ == cap_) {
        // Makes room for the added '\n': avail is below max_bytes_ and thus below cap_.
        std::memmove(buf_, start, avail);
        consumed_ += head_;
        head_ = 0;
        tail_ = avail;
        start = buf_;
      }
      size_t n = avail;
      bool crlf = start[n - 1] == '\r';
      if (crlf) --n;
      if (n > rec_len_) TooLong();
      start[n] = '\n';
      *record = LineRecord{start, n, crlf, consumed_ + head_};
      head_ = tail_;
      ++records_;
      return true;
    }
    Fill();
  }
}

// May refill the buffer and overwrite the last record's view, so callers must be done with it.
bool LineReader::AtEnd() {
  while (head_ == tail_ && !eof_) Fill();
  return head_ == tail_ && eof_;
}

}  // namespace kesto::klaven
