#ifndef KESTO_WSJTX_DATA_STREAM_H_
#define KESTO_WSJTX_DATA_STREAM_H_

// Reading the Qt data stream that WSJT-X, JTDX and JS8Call write their UDP
// messages in (stream versions Qt 5.2 and 5.4, WSJT-X's schemas 2 and 3):
//
//   type       bytes  meaning
//   ---------  -----  ---------------------------------------------------------
//   quint8     1      also bool (0 false, anything else true)
//   quint32    4      big-endian, like every integer of the stream
//   qint32     4
//   quint64    8
//   qint64     8
//   utf8       4 + n  quint32 length n, then n bytes of UTF-8, no terminator;
//                     the length 0xffffffff is a null text (no bytes follow)
//   QDateTime  13/17  qint64 Julian day of the date, quint32 milliseconds since
//                     midnight, quint8 time spec (0 local time, 1 UTC, 2 offset
//                     from UTC), and for spec 2 a qint32 offset in seconds east
//
// Every read checks the bytes left first: a field that runs past the end
// sets the stream's fault and reads as zero or empty, and so does every read
// after it, so a decoder reads its fields in order and asks ok() once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kesto::wsjtx {

// A date and time as sent: the calendar day, the time of day and the zone.
struct StreamDateTime {
  std::int64_t julian_day = 0;
  std::uint32_t ms_of_day = 0;
  std::uint8_t time_spec = 0;  // 0 local, 1 UTC, 2 offset from UTC
  std::int32_t offset_seconds = 0;
};

class DataStream {
 public:
  explicit DataStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  bool Bool() { return U8() != 0; }
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64();
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  // A utf8 text; a null text reads as "" with `null` set when given.
  std::string Utf8(bool* null = nullptr);
  // A QDateTime; a time spec above 2 (a named time zone, which no sender of
  // these messages uses) is a fault, as its fields cannot be skipped.
  StreamDateTime DateTime();

  // False once a read ran past the end or met a value it cannot take.
  bool ok() const { return ok_; }
  bool at_end() const { return pos_ == bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  bool Take(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace kesto::wsjtx

#endif  // KESTO_WSJTX_DATA_STREAM_H_
