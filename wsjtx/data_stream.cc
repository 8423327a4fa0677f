/*
 * Decodes fields from a byte span it does not own, so the bytes must outlive the stream. Each read
 * goes through Take, which alone compares the size with what is left; the position moves only
 * after it agrees.
 */
#include "wsjtx/data_stream.h"

namespace kesto::wsjtx {

bool DataStream::Take(std::size_t n) {
  if (!ok_ || n > remaining()) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint8_t DataStream::U8() {
  if (!Take(1)) return 0;
  return bytes_[pos_++];
}

std::uint32_t DataStream::U32() {
  if (!Take(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | bytes_[pos_++];
  return v;
}

std::uint64_t DataStream::U64() {
  if (!Take(8)) return 0;
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | bytes_[pos_++];
  return v;
}

std::string DataStream::Utf8(bool* null) {
  if (null) *null = false;
  const std::uint32_t length = U32();
  if (!ok_) return {};
  // Tested before Take, which would treat this length as a text running past the end.
  if (length == 0xffffffffu) {
    if (null) *null = true;
    return {};
  }
  if (!Take(length)) return {};
  std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  pos_ += length;
  return text;
}

StreamDateTime DataStream::DateTime() {
  StreamDateTime t;
  t.julian_day = I64();
  t.ms_of_day = U32();
  t.time_spec = U8();
  if (!ok_) return {};
  if (t.time_spec == 2) {
    t.offset_seconds = I32();
  } else if (t.time_spec > 2) {
    ok_ = false;
  }
  return ok_ ? t : StreamDateTime{};
}

}  // namespace kesto::wsjtx
