#include "klaven/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <bit>

#include "klaven/memory_budget.h"

namespace kesto::klaven {
namespace {

// Lines this long or shorter are found word by word, inline; longer ones by
// memchr, which is quicker over a long stretch.
constexpr size_t kWordScanBytes = 32;

// The first line feed in [p, p + n), or nullptr. Reads whole words, up to
// seven bytes past n (within the buffer's slack).
inline uint8_t* FindLineFeed(uint8_t* p, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const size_t words = n < kWordScanBytes ? n : kWordScanBytes;
    for (size_t i = 0; i < words; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      const uint64_t x = w ^ (kOnes * '\n');  // zero bytes where w holds a line feed
      // The lowest bit set marks the first zero byte exactly.
      const uint64_t zero = (x - kOnes) & ~x & kHigh;
      if (zero != 0) {
        const size_t at = i + static_cast<size_t>(std::countr_zero(zero)) / 8;
        return at < n ? p + at : nullptr;
      }
    }
    if (n <= kWordScanBytes) return nullptr;
    return static_cast<uint8_t*>(std::memchr(p + kWordScanBytes, '\n', n - kWordScanBytes));
  }
  return n ? static_cast<uint8_t*>(std::memchr(p, '\n', n)) : nullptr;
}

}  // namespace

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

void LineReader::SetRange(uint64_t begin, uint64_t end) {
  ranged_ = true;
  pos_ = begin;
  end_ = end;
  consumed_ = begin;
  head_ = tail_ = 0;
  eof_ = begin >= end;
}

void LineReader::TooLong() const {
  char text[96];
  std::snprintf(text, sizeof text, "Record #%lu exceeds maximum length %d\n",
                static_cast<unsigned long>(records_ + 1), static_cast<int>(rec_len_));
  Fail(kExitRecordTooLong, text);
}

void LineReader::Fill() {
  if (head_ > 0) {
    size_t avail = tail_ - head_;
    std::memmove(buf_, buf_ + head_, avail);
    consumed_ += head_;
    head_ = 0;
    tail_ = avail;
  }
  size_t room = cap_ - tail_;
  for (;;) {
    ssize_t got;
    if (ranged_) {
      uint64_t left = end_ - pos_;
      size_t want = left < room ? static_cast<size_t>(left) : room;
      if (want == 0) {
        eof_ = true;
        return;
      }
      got = pread(fd_, buf_ + tail_, want, static_cast<off_t>(pos_));
    } else {
      got = read(fd_, buf_ + tail_, room);
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      Failure f = io_error_;
      f.with_error_text = true;
      f.error_number = errno;
      Fail(f);
    }
    if (got == 0) {
      eof_ = true;
      return;
    }
    tail_ += static_cast<size_t>(got);
    pos_ += static_cast<uint64_t>(got);
    return;
  }
}

bool LineReader::Next(LineRecord* record) {
  for (;;) {
    size_t avail = tail_ - head_;
    size_t scan = avail < max_bytes_ ? avail : max_bytes_;
    uint8_t* start = buf_ + head_;
    uint8_t* lf = FindLineFeed(start, scan);
    if (lf != nullptr) {
      size_t n = static_cast<size_t>(lf - start);
      bool crlf = n > 0 && lf[-1] == '\r';
      if (crlf) {
        --n;
        start[n] = '\n';
      }
      if (n > rec_len_) TooLong();
      *record = LineRecord{start, n, crlf, consumed_ + head_};
      head_ += static_cast<size_t>(lf - start) + 1;
      ++records_;
      return true;
    }
    if (avail >= max_bytes_) TooLong();
    if (eof_) {
      if (avail == 0) return false;
      // The last line has no line end: it gets one, a CR before it counting as
      // part of that line end.
      if (tail_ == cap_) {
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

bool LineReader::AtEnd() {
  while (head_ == tail_ && !eof_) Fill();
  return head_ == tail_ && eof_;
}

}  // namespace kesto::klaven
