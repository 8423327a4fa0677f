/*
 * Reads and writes the fields of a record in place, at the offset and width each field constant
 * carries. The text readers build on one another: the raw bytes, then those before the NUL, then
 * those without trailing spaces. SetStoredText trims the text, lets SetText pad the field and then
 * puts the NUL over the first pad byte.
 */
#include "logdata/log_record.h"

#include <algorithm>

#include "logdata/little_endian.h"
#include "logdata/text_helpers.h"

namespace kesto::logdata {

std::string_view RawText(const LogRecord& record, TextField field) {
  return {reinterpret_cast<const char*>(record.data()) + field.offset, field.width};
}

std::string_view StoredText(const LogRecord& record, TextField field) {
  return UpToNul(RawText(record, field));
}

std::string GetText(const LogRecord& record, TextField field) {
  return std::string(TrimRight(StoredText(record, field)));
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
  // For an empty text find_last_not_of gives npos, and npos + 1 wraps to 0, so the text stays
  // empty.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  SetText(record, field, text);
  // In the 5-byte SelCal, "AB" becomes A, B, NUL and two spaces.
  if (text.size() < field.width) record[field.offset + text.size()] = 0;
}

std::int16_t GetInt(const LogRecord& record, IntField field) {
  return GetLittle16(record.data() + field.offset);
}

void SetInt(LogRecord& record, IntField field, std::int16_t value) {
  PutLittle16(record.data() + field.offset, value);
}

LogRecord EmptyContact() {
  LogRecord record;
  record.fill(' ');
  SetInt(record, field::SntRST, 0);
  SetInt(record, field::RcvRST, 0);
  SetInt(record, field::Mode, 0);
  SetByte(record, field::DelMark, kDelMarkNew);
  SetByte(record, field::QSL, 0);
  return record;
}

}  // namespace kesto::logdata
