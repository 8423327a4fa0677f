#ifndef KESTO_KLAVEN_BYTE_WRITER_H_
#define KESTO_KLAVEN_BYTE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "klaven/memory_budget.h"

namespace kesto::klaven {

// Copies n bytes in blocks of 16, inline: cheaper than a library call for
// records of a few dozen bytes. Up to kCopySlack - 1 bytes past n are read
// from `from` and written to `to`, so both must have that room.
inline void CopyWithSlack(uint8_t* to, const uint8_t* from, size_t n) {
  for (size_t i = 0; i < n; i += 16) std::memcpy(to + i, from + i, 16);
}

// Buffered writing to a descriptor. Every write but the last is whole
// pieces of `capacity` bytes (one, or more for data longer than a piece),
// so each lands on a boundary of that size in the file (from where the
// writer started): the kernel takes whole aligned pieces into its cache a
// quarter faster than ones cut anywhere. A failed write
// ends the program with `error_code` and `error_message` followed by the
// system's error text.
class ByteWriter {
 public:
  ByteWriter(int fd, size_t capacity, int error_code, std::string error_message);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void Put(const uint8_t* data, size_t n) {
    if (n > cap_) {
      PutLong(data, n);
      return;
    }
    std::memcpy(buf_.data() + used_, data, n);
    Advance(n);
  }

  // Writes a record's text and its line end as it was read. The text must be
  // followed by at least kCopySlack readable bytes (its line end and what
  // lies after it in the caller's memory).
  void PutRecord(const uint8_t* text, size_t text_len, bool crlf) {
    const size_t n = text_len + (crlf ? 2 : 1);
    if (n > cap_) {
      PutLong(text, text_len);
      Put(reinterpret_cast<const uint8_t*>(crlf ? "\r\n" : "\n"), crlf ? 2 : 1);
      return;
    }
    uint8_t* p = buf_.data() + used_;
    CopyWithSlack(p, text, text_len);
    p += text_len;
    if (crlf) *p++ = '\r';
    *p = '\n';
    Advance(n);
  }

  // A place for up to `n` bytes (and kCopySlack after them) to be written
  // in the buffer, n at most the capacity; Advance(k) then takes the k
  // bytes written there.
  uint8_t* Room(size_t) { return buf_.data() + used_; }
  void Advance(size_t k) {
    used_ += k;
    if (used_ >= cap_) WriteFullPieces();
  }

  // The size of the pieces every write but the last is made of.
  size_t piece() const { return cap_; }

  // Bytes given to the writer so far (the stream position it has reached).
  uint64_t position() const { return flushed_ + used_; }

  // Writes what the buffer holds.
  void Flush();

 private:
  // Writes the buffer's whole pieces of `capacity` bytes and keeps the rest.
  void WriteFullPieces();
  void PutLong(const uint8_t* data, size_t n);
  void WriteAll(const uint8_t* data, size_t n);

  int fd_;
  // Less than cap_ bytes are held between calls; a piece of up to cap_ more
  // (and the copy's slack) goes in after them before the full piece is
  // written out.
  std::vector<uint8_t> buf_;
  size_t cap_;
  size_t used_ = 0;
  uint64_t flushed_ = 0;
  int error_code_;
  std::string error_message_;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_BYTE_WRITER_H_
