/*
 * Looks up whether a received contact is already stored, and writes one that is to be added. Both
 * operations work on the session's shared log and index, so each holds a KeptLogState on the
 * stack, whose destructor undoes the moves on every return after that. Times are compared as plain
 * minute counts from MinuteOf, so a window may cross midnight or a year's end.
 */
#include "kesto/wsjtx/contact_adder.h"

#include <cstdlib>
#include <span>
#include <string>

#include "adif/contact_adif.h"
#include "index/idx.h"
#include "index/log_keys.h"
#include "logdata/date_helpers.h"
#include "logdata/mode_codes.h"
#include "logdata/text_helpers.h"

namespace kesto::wsjtx_log {
namespace {

namespace f = logdata::field;

// Tests the bounds before the digits, so a short string gives false; `value` is set only on
// success. "2358" at 2 gives 58.
bool TwoDigits(std::string_view s, std::size_t at, int& value) {
  if (at + 2 > s.size() || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9')
    return false;
  value = (s[at] - '0') * 10 + (s[at + 1] - '0');
  return true;
}

}  // namespace

// The cursor is kept as key and record number together, because several contacts with one call
// share the same key.
KeptLogState::KeptLogState(session::Session& session)
    : session_(session),
      current_(session.log.current()),
      read_buffer_(session.log.read_buffer()),
      index_(session.index),
      cursor_key_(index::IdxCurrentKey(index::kKestoIdxSlot)),
      cursor_record_(index::IdxCurrentRecord(index::kKestoIdxSlot)) {}

KeptLogState::~KeptLogState() {
  // A form stepping through the index (the view of a call, recovery) goes
  // on from the entry it stood on.
  if (!cursor_key_.empty() && cursor_record_ > 0)
    index::IdxFindExact(cursor_key_.c_str(), cursor_record_, index::kKestoIdxSlot);
  // Put back after the search above, so that whatever the search leaves in these buffers is
  // overwritten.
  session_.index = index_;
  session_.log.read_buffer() = read_buffer_;
  session_.log.current() = current_;
}

std::int32_t AddContactAside(session::Session& session, const WsjtxContact& contact) {
  KeptLogState kept(session);
  logdata::LogRecord record = contact.record;
  logdata::SetByte(record, f::DelMark, logdata::kDelMarkNew);
  // The number it gets: after the last whole record, and after a partial
  // one, which the add makes whole first.
  const std::int32_t number =
      session.log.RecordCount() + 1 + (session.log.PartialRecordBytes() != 0 ? 1 : 0);
  WsjtxContact stored = contact;
  stored.record = record;
  // The entry carries the record number, so the number is worked out before the add: with one
  // whole record it is 2, with a partial one behind it 3.
  const std::string entries =
      CompanionEntryOf(stored, logdata::TrimBoth(session.user_call), number);
  const std::int32_t n = session.logbook.AddContacts(std::span(&record, 1), entries);
  // A failed add leaves the last digital mode as it was.
  if (n == 0) return 0;
  const std::int16_t mode = logdata::GetInt(record, f::Mode);
  if (logdata::ModeKindOf(mode) == logdata::ModeKind::kDigital) session.last_digital_mode = mode;
  return n;
}

std::int64_t MinuteOf(const logdata::LogRecord& contact) {
  const std::string date = logdata::GetText(contact, f::Date);
  const std::string time = logdata::GetText(contact, f::Time);
  int month, day, yy, hour, minute;
  if (date.size() != 6 || time.size() != 4 || !TwoDigits(date, 0, month) ||
      !TwoDigits(date, 2, day) || !TwoDigits(date, 4, yy) || !TwoDigits(time, 0, hour) ||
      !TwoDigits(time, 2, minute) || month < 1 || month > 12)
    return -1;
  // 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079.
  const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
  return static_cast<std::int64_t>(logdata::DayNumber(month, day, year)) * 1440 + hour * 60 +
         minute;
}

std::int32_t FindLoggedTwin(session::Session& session, const logdata::LogRecord& contact,
                            int window_minutes) {
  const std::int64_t minute = MinuteOf(contact);
  const std::string call = index::AddFormKeys(contact).call;
  if (minute < 0 || call.empty()) return 0;
  const int band = adif::BandOfStoredFreq(logdata::GetText(contact, f::Freq));
  const std::int16_t mode = logdata::GetInt(contact, f::Mode);
  const std::string comment = logdata::GetText(contact, f::Cmnt);
  // From here on records are read into log.current(), so `contact` must not refer to that record
  // itself.
  KeptLogState kept(session);
  logdata::LogFile& log = session.log;
  // The equal keys of the call, newest first.
  for (std::int32_t n = index::IdxFind(call.c_str(), index::kKestoIdxSlot);
       n > 0 && call == index::IdxCurrentKey(index::kKestoIdxSlot);
       n = index::IdxNext(index::kKestoIdxSlot)) {
    if (n < 2 || n > log.RecordCount()) continue;
    log.ReadRecord(n);
    const logdata::LogRecord& r = log.current();
    // An equal index key is not enough: the stored call must match as text too.
    if (logdata::IsDeleted(r) || logdata::GetText(r, f::Call) != logdata::GetText(contact, f::Call))
      continue;
    if (logdata::GetInt(r, f::Mode) != mode) continue;
    // Modes without a code are told apart by the comment that names them.
    if (mode == logdata::kNoMode && logdata::GetText(r, f::Cmnt) != comment) continue;
    // Bands are compared, not frequencies: 14075.52 and 14074.00 can be one contact.
    if (adif::BandOfStoredFreq(logdata::GetText(r, f::Freq)) != band) continue;
    const std::int64_t other = MinuteOf(r);
    // The window is inclusive and works both ways: with 2, 23:58 matches 00:00 of the next day but
    // not 00:01.
    if (other >= 0 && std::llabs(other - minute) <= window_minutes) return n;
  }
  return 0;
}

}  // namespace kesto::wsjtx_log
