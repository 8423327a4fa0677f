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

// Buffered writing to a descriptor. A failed write ends the program with
// `error_code` and `error_message` followed by the system's error text.
class ByteWriter {
 public:
  ByteWriter(int fd, size_t capacity, int error_code, std::string error_message);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void Put(const uint8_t* data, size_t n) {
    if (n > cap_ - used_) {
      PutSlow(data, n);
      return;
    }
    std::memcpy(buf_.data() + used_, data, n);
    used_ += n;
  }

  // Writes a record's text and its line end as it was read. The text must be
  // followed by at least kCopySlack readable bytes (its line end and what
  // lies after it in the caller's memory).
  void PutRecord(const uint8_t* text, size_t text_len, bool crlf) {
    size_t n = text_len + (crlf ? 2 : 1);
    if (n > cap_ - used_) Flush();
    if (n > cap_ - used_) {
      PutSlow(text, text_len);
      Put(reinterpret_cast<const uint8_t*>(crlf ? "\r\n" : "\n"), crlf ? 2 : 1);
      return;
    }
    uint8_t* p = buf_.data() + used_;
    CopyWithSlack(p, text, text_len);
    p += text_len;
    if (crlf) *p++ = '\r';
    *p = '\n';
    used_ += n;
  }

  // A place for up to `n` bytes (and kCopySlack after them) to be written
  // in the buffer, n at most the capacity; Advance(k) then takes the k
  // bytes written there.
  uint8_t* Room(size_t n) {
    if (n > cap_ - used_) Flush();
    return buf_.data() + used_;
  }
  void Advance(size_t k) { used_ += k; }

  // Bytes given to the writer so far (the stream position it has reached).
  uint64_t position() const { return flushed_ + used_; }

  void Flush();

 private:
  void PutSlow(const uint8_t* data, size_t n);
  void WriteAll(const uint8_t* data, size_t n);

  int fd_;
  std::vector<uint8_t> buf_;
  size_t cap_;
  size_t used_ = 0;
  uint64_t flushed_ = 0;
  int error_code_;
  std::string error_message_;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_BYTE_WRITER_H_
