#ifndef KESTO_KLAVEN_BYTE_WRITER_H_
#define KESTO_KLAVEN_BYTE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kesto::klaven {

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

  // Writes a record's text and its line end as it was read.
  void PutRecord(const uint8_t* text, size_t text_len, bool crlf) {
    size_t n = text_len + (crlf ? 2 : 1);
    if (n > cap_ - used_) Flush();
    if (n > cap_ - used_) {
      PutSlow(text, text_len);
      Put(reinterpret_cast<const uint8_t*>(crlf ? "\r\n" : "\n"), crlf ? 2 : 1);
      return;
    }
    uint8_t* p = buf_.data() + used_;
    std::memcpy(p, text, text_len);
    p += text_len;
    if (crlf) *p++ = '\r';
    *p = '\n';
    used_ += n;
  }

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
