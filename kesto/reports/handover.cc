/*
 * Packs a definition line or the report options into the session's read buffer and unpacks them
 * again, so that one form can pass them to another. Both kinds use the same Call and Qth areas, so
 * a Put overwrites whatever was handed over before, and the matching Take has to come before the
 * buffer is used for anything else.
 */
#include "kesto/reports/handover.h"

#include "logdata/little_endian.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

void PutShort(logdata::LogRecord& r, std::size_t at, std::int16_t v) {
  logdata::PutLittle16(r.data() + at, v);
}
std::int16_t GetShort(const logdata::LogRecord& r, std::size_t at) {
  return logdata::GetLittle16(r.data() + at);
}

}  // namespace

// Offsets here and in TakeLineHandover must change together. A length of 300 goes out as bytes 44
// and 1 at offsets 4 and 5, and comes back as 44 + 1 * 256.
void PutLineHandover(session::Session& session, const DefinitionLine& line) {
  logdata::LogRecord& r = session.log.read_buffer();
  const std::size_t at = f::Call.offset;
  PutShort(r, at, line.line_code);
  PutShort(r, at + 2, line.field_code);
  PutShort(r, at + 4, line.length);
  PutShort(r, at + 6, line.sort_number);
  PutShort(r, at + 8, line.operator_code);
  logdata::SetText(r, f::Qth, ValueText(line.value));
}

DefinitionLine TakeLineHandover(const session::Session& session) {
  const logdata::LogRecord& r = session.log.read_buffer();
  const std::size_t at = f::Call.offset;
  DefinitionLine line;
  line.line_code = GetShort(r, at);
  line.field_code = GetShort(r, at + 2);
  line.length = GetShort(r, at + 4);
  line.sort_number = GetShort(r, at + 6);
  line.operator_code = GetShort(r, at + 8);
  line.value = ValueText(logdata::RawText(r, f::Qth));
  return line;
}

void PutOptionsHandover(session::Session& session, const ReportOptions& o) {
  logdata::LogRecord& r = session.log.read_buffer();
  const std::size_t at = f::Call.offset;
  r[at] = static_cast<std::uint8_t>(o.border);
  r[at + 1] = static_cast<std::uint8_t>(o.vertical);
  r[at + 2] = static_cast<std::uint8_t>(o.horizontal);
  // Moved up by one so that a flag of -1 travels as byte 0 and a flag of 0 as byte 1;
  // TakeOptionsHandover subtracts the one again.
  r[at + 3] = static_cast<std::uint8_t>(o.headings + 1);
  r[at + 4] = static_cast<std::uint8_t>(o.page);
  r[at + 5] = static_cast<std::uint8_t>(o.form_feeds);
  logdata::SetText(r, f::Qth, o.title);
}

// `o` is the caller's copy, overwritten field by field, so whatever the buffer does not carry
// keeps the value passed in.
ReportOptions TakeOptionsHandover(const session::Session& session, ReportOptions o) {
  const logdata::LogRecord& r = session.log.read_buffer();
  const std::size_t at = f::Call.offset;
  o.border = static_cast<char>(r[at]);
  o.vertical = static_cast<char>(r[at + 1]);
  o.horizontal = static_cast<char>(r[at + 2]);
  o.headings = r[at + 3] - 1;
  o.page = static_cast<char>(r[at + 4]);
  o.form_feeds = static_cast<char>(r[at + 5]);
  o.title = std::string(logdata::RawText(r, f::Qth));
  return o;
}

}  // namespace kesto::reports
