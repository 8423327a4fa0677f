#ifndef KESTO_KLAVEN_RUN_FORMAT_H_
#define KESTO_KLAVEN_RUN_FORMAT_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "klaven/byte_writer.h"
#include "klaven/failure.h"
#include "klaven/memory_budget.h"

namespace kesto::klaven {

// How a sorted run is kept in the intermediate file. Records of one run go
// out in order, and sorted neighbours share their beginnings (a fifth of a
// line on typical tables), so each record is stored after the one before as:
//   one byte:  how many leading text bytes it shares with that record (0
//              for a run's first record; a writer may count fewer than are
//              shared, this one at most 16),
//   a number:  the text bytes that follow, times two, plus one for a CR LF
//              line end (seven bits a byte, low first, the top bit set on
//              every byte but the last),
//   the text bytes that follow.
// The line end itself is not stored. The file is the sort's own and lives
// only as long as the sort, so nothing else reads it.

// The most bytes a record's header (the shared count and the number) takes.
inline constexpr size_t kRunHeaderMax = 11;

// The most bytes a record of up to `rec_len` characters takes in a run.
inline size_t MaxRunRecordBytes(size_t rec_len) { return kRunHeaderMax + rec_len; }

// Writes the header of the record `text` (`text_len` bytes, then its line
// end) after the record `prev` of the same run (nullptr for the first) to
// `to` (kRunHeaderMax bytes), and how many leading bytes of the text it
// leaves to the record before; returns the header's length. Sixteen bytes
// from the start of both texts must be readable.
inline size_t EncodeRunHeader(uint8_t* to, const uint8_t* text, size_t text_len, bool crlf,
                              const uint8_t* prev, size_t prev_len, size_t* shared_out) {
  // Only the first sixteen bytes are looked at, without a jump: the shared
  // lengths come in no order a predictor could learn, and few neighbours
  // share more.
  size_t limit = text_len < prev_len ? text_len : prev_len;
  if (prev == nullptr) {
    prev = text;
    limit = 0;
  }
  uint64_t a0, b0, a1, b1;
  std::memcpy(&a0, text, 8);
  std::memcpy(&b0, prev, 8);
  std::memcpy(&a1, text + 8, 8);
  std::memcpy(&b1, prev + 8, 8);
  const size_t first = static_cast<size_t>(std::countr_zero(a0 ^ b0)) / 8;  // 8: all equal
  const size_t second = static_cast<size_t>(std::countr_zero(a1 ^ b1)) / 8;
  size_t shared = first + (first == 8 ? second : 0);
  if (shared > limit) shared = limit;
  size_t n = 0;
  to[n++] = static_cast<uint8_t>(shared);
  uint64_t v = (static_cast<uint64_t>(text_len - shared) << 1) | (crlf ? 1 : 0);
  while (v >= 0x80) {
    to[n++] = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  to[n++] = static_cast<uint8_t>(v);
  *shared_out = shared;
  return n;
}

// Writes one run, record by record in their order, through `out`.
class RunWriter {
 public:
  RunWriter(ByteWriter& out, size_t rec_len)
      : out_(out), in_place_(MaxRunRecordBytes(rec_len) <= out.piece()) {}

  // The record's text stays where it is until the next Put (it is the next
  // record's reference), with sixteen bytes from its start readable and,
  // as for ByteWriter::PutRecord, kCopySlack after its end.
  void Put(const uint8_t* text, size_t text_len, bool crlf) {
    size_t shared;
    if (in_place_) {
      // Straight into the writer's buffer: any record fits a piece.
      uint8_t* to = out_.Room(kRunHeaderMax + text_len);
      const size_t header = EncodeRunHeader(to, text, text_len, crlf, prev_, prev_len_, &shared);
      CopyWithSlack(to + header, text + shared, text_len - shared);
      out_.Advance(header + text_len - shared);
    } else {
      uint8_t header[kRunHeaderMax];
      const size_t n = EncodeRunHeader(header, text, text_len, crlf, prev_, prev_len_, &shared);
      out_.Put(header, n);
      out_.Put(text + shared, text_len - shared);
    }
    prev_ = text;
    prev_len_ = text_len;
  }

 private:
  ByteWriter& out_;
  bool in_place_;  // whether records of the longest length fit a piece
  const uint8_t* prev_ = nullptr;
  size_t prev_len_ = 0;
};

// Reads one run back: the bytes [begin, end) of the intermediate file, with
// pread through a buffer of the caller's. Each record is rebuilt in a place
// of its own at the front of that buffer, where it stays valid until the
// next record is read.
class RunReader {
 public:
  // The buffer holds `bytes` (at least RunReaderBytes(rec_len)) and
  // kCopySlack readable bytes after them.
  RunReader(uint8_t* buffer, size_t bytes, size_t rec_len, int fd, uint64_t begin, uint64_t end,
            uint64_t count);

  // The least buffer a reader of records of up to `rec_len` characters needs.
  static size_t BytesFor(size_t rec_len) {
    return RecordPlace(rec_len) + 2 * MaxRunRecordBytes(rec_len);
  }

  // The next record: its view (the text and one '\n') and how its line ended.
  // False when the run's records are all read. A run that does not decode
  // (which only damage of the file can cause) ends the program with the
  // intermediate file's I/O error.
  bool Next(const uint8_t** view, size_t* view_len, bool* crlf) {
    if (left_ == 0) return false;
    if (tail_ - head_ < max_record_ && pos_ < end_) Refill();
    const uint8_t* p = buf_ + head_;
    const size_t avail = tail_ - head_;
    if (avail < 2) Damaged();
    const size_t shared = p[0];
    uint64_t v = p[1];
    size_t at = 2;
    if (v >= 0x80) v = DecodeLongNumber(p, avail, &at);
    const size_t rest = static_cast<size_t>(v >> 1);
    if (shared > text_len_ || rest > rec_len_ - shared || rest > avail - at) Damaged();
    CopyWithSlack(record_ + shared, p + at, rest);
    text_len_ = shared + rest;
    record_[text_len_] = '\n';
    head_ += at + rest;
    --left_;
    *view = record_;
    *view_len = text_len_ + 1;
    *crlf = (v & 1) != 0;
    return true;
  }

 private:
  // The record's own place: the longest text, its '\n' and the copy's slack.
  static size_t RecordPlace(size_t rec_len) { return rec_len + 1 + kCopySlack; }

  void Refill();
  uint64_t DecodeLongNumber(const uint8_t* p, size_t avail, size_t* at) const;
  [[noreturn]] void Damaged() const;

  uint8_t* record_;
  uint8_t* buf_;
  size_t cap_;
  size_t rec_len_;
  size_t max_record_;
  int fd_;
  uint64_t pos_;
  uint64_t end_;
  uint64_t left_;
  size_t head_ = 0;
  size_t tail_ = 0;
  size_t text_len_ = 0;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_RUN_FORMAT_H_
