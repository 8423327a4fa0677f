#ifndef KESTO_KLAVEN_LINE_READER_H_
#define KESTO_KLAVEN_LINE_READER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "klaven/failure.h"
#include "klaven/memory_budget.h"

namespace kesto::klaven {

// Lines this long or shorter are found word by word, inline; longer ones by
// memchr, which is quicker over a long stretch.
inline constexpr size_t kWordScanBytes = 64;

// The first line feed in [p, p + n), or nullptr. Reads sixteen bytes at a
// time where the processor compares them at once, else whole words; up to
// fifteen bytes past n (within the buffer's slack).
inline uint8_t* FindLineFeed(uint8_t* p, size_t n) {
#if defined(__SSE2__)
  {
    const __m128i lf = _mm_set1_epi8('\n');
    const size_t words = n < kWordScanBytes ? n : kWordScanBytes;
    for (size_t i = 0; i < words; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      if (m != 0) {
        const size_t at = i + static_cast<size_t>(__builtin_ctz(m));
        return at < n ? p + at : nullptr;
      }
    }
    if (n <= kWordScanBytes) return nullptr;
    return static_cast<uint8_t*>(std::memchr(p + kWordScanBytes, '\n', n - kWordScanBytes));
  }
#endif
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

// Splits a byte stream, a descriptor read sequentially, into records of at
// most `rec_len` characters. The buffer is the
// caller's and must hold at least rec_len + 3 bytes, and kCopySlack readable
// bytes after `capacity` (the line scan reads in words).
class LineReader {
 public:
  LineReader(uint8_t* buffer, size_t capacity, size_t rec_len, int fd, Failure io_error);

  // The next record; false at the end of the stream. A read error ends the
  // program with `io_error`; a line longer than rec_len with exit code 4.
  // A last line without a line end gets one ('\n').
  bool Next(LineRecord* record) { return TakeBuffered(record) || NextAfterRefill(record); }

  // True when no record is left (reads ahead if needed to know).
  bool AtEnd();

  uint64_t records() const { return records_; }

  // For a caller that splits lines itself in memory of its own: moves up to
  // `max` bytes of the stream to `to` (buffered ones first, then straight
  // from the stream); 0 at its end.
  size_t Pull(uint8_t* to, size_t max);
  // Gives back the last `n` bytes pulled but not used, so Next and Pull see
  // them again. At most capacity - buffered bytes.
  void PutBack(const uint8_t* data, size_t n);
  // Counts a record the caller split off pulled bytes.
  void CountRecord() { ++records_; }
  // A record with its line end (CR LF) is at most this long.
  size_t max_record_bytes() const { return max_bytes_; }
  size_t capacity() const { return cap_; }
  // Ends the program: the next record is longer than rec_len.
  [[noreturn]] void TooLong() const;

 private:
  // The next record if its line end is in the buffer already.
  bool TakeBuffered(LineRecord* record) {
    const size_t avail = tail_ - head_;
    uint8_t* start = buf_ + head_;
    uint8_t* lf = FindLineFeed(start, avail < max_bytes_ ? avail : max_bytes_);
    if (lf == nullptr) return false;
    size_t n = static_cast<size_t>(lf - start);
    const bool crlf = n > 0 && lf[-1] == '\r';
    if (crlf) start[--n] = '\n';
    if (n > rec_len_) TooLong();
    *record = LineRecord{start, n, crlf, consumed_ + head_};
    head_ += static_cast<size_t>(lf - start) + 1;
    ++records_;
    return true;
  }
  bool NextAfterRefill(LineRecord* record);
  void Fill();
  // Reads up to `room` bytes of the stream to `to`; 0 (and eof_) at its end.
  size_t ReadSome(uint8_t* to, size_t room);

  uint8_t* buf_;
  size_t cap_;
  size_t rec_len_;
  size_t max_bytes_;  // a record with its line end: rec_len + 2 (CR LF)
  int fd_;
  Failure io_error_;
  size_t head_ = 0;        // first unread byte in buf_
  size_t tail_ = 0;        // end of the bytes in buf_
  uint64_t consumed_ = 0;  // stream offset of buf_[0]
  bool eof_ = false;
  uint64_t records_ = 0;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_LINE_READER_H_
