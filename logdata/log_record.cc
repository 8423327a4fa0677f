/*
 * Reads and writes the fields of a raw 200-byte record through offset and width descriptors. Text
 * has two forms, space padded in memory and NUL terminated on disk; GetText accepts both, while
 * each setter produces one of them.
 */
#include "logdata/log_record.h"

#include <algorithm>

namespace kesto::logdata {

std::string_view RawText(const LogRecord& record, TextField field) {
  return {reinterpret_cast<const char*>(record.data()) + field.offset, field.width};
}

std::string GetText(const LogRecord& record, TextField field) {
  std::string_view raw = RawText(record, field);
  // Without a NUL, find returns npos and the whole field is kept.
  raw = raw.substr(0, raw.find('\0'));
  std::size_t end = raw.find_last_not_of(' ');
  return std::string(raw.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

void SetText(LogRecord& record, TextField field, std::string_view text) {
  std::uint8_t* out = record.data() + field.offset;
  std::size_t n = std::min(text.size(), field.width);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), n, out);
  std::fill(out + n, out + field.width, static_cast<std::uint8_t>(' '));
}

void SetStoredText(LogRecord& record, TextField field, std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  text = first == std::string_view::npos ? std::string_view{} : text.substr(first);
  // For empty text, npos + 1 wraps to 0, so the text stays empty.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  SetText(record, field, text);
  // The NUL replaces the first padding space: "AB" in a field of 5 becomes A, B, NUL, space,
  // space.
  if (text.size() < field.width) record[field.offset + text.size()] = 0;
}

std::int16_t GetInt(const LogRecord& record, IntField field) {
  // The low byte comes first; FF FF combines to 65535, which the cast turns into -1.
  return static_cast<std::int16_t>(record[field.offset] | (record[field.offset + 1] << 8));
}

void SetInt(LogRecord& record, IntField field, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  record[field.offset] = static_cast<std::uint8_t>(bits & 0xFF);
  record[field.offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

LogRecord EmptyContact() {
  LogRecord record;
  // The numeric fields have to be set after this fill, since two spaces read as an integer give
  // 8224.
  record.fill(' ');
  SetInt(record, field::SntRST, 0);
  SetInt(record, field::RcvRST, 0);
  SetInt(record, field::Mode, 0);
  SetByte(record, field::DelMark, kDelMarkNew);
  SetByte(record, field::QSL, 0);
  return record;
}

}  // namespace kesto::logdata
