#ifndef KESTO_KESTO_WSJTX_CONTACT_ADDER_H_
#define KESTO_KESTO_WSJTX_CONTACT_ADDER_H_

// Contacts added to the log from outside the forms (WSJT-X's messages), on
// the forms' thread while any form may be open: the add form with a
// half-typed contact in the current record, a browse or a view stepping
// through KESTO.IDX. So everything such an add touches is put back as it
// was: the current record, the read buffer, the index key buffer and the
// place of the log index's cursor.

#include <cstdint>
#include <string>

#include "index/log_index.h"
#include "kesto/session/session.h"
#include "kesto/wsjtx/wsjtx_contact.h"
#include "logdata/log_record.h"

namespace kesto::wsjtx_log {

// Keeps the shared state of the log for its lifetime and puts it back.
class KeptLogState {
 public:
  explicit KeptLogState(session::Session& session);
  ~KeptLogState();
  KeptLogState(const KeptLogState&) = delete;
  KeptLogState& operator=(const KeptLogState&) = delete;

 private:
  session::Session& session_;
  logdata::LogRecord current_;
  logdata::LogRecord read_buffer_;
  index::IndexBuffers index_;
  std::string cursor_key_;
  std::int32_t cursor_record_;
};

// Adds `contact` through the session's logbook as the add form's Yes path
// does: the record, its call, name and QTH keys, the QSL statistics, and in
// the same add what the record has no place for into the companion file
// (CompanionEntryOf); it becomes the run's last digital mode when it is one.
// Returns its record number, or 0 when a write failed (nothing of it stays;
// the logbook's last_error() says why).
std::int32_t AddContactAside(session::Session& session, const WsjtxContact& contact);

// The number of a live contact that `contact` repeats (the same call, band
// and mode, Time On within `window_minutes`), or 0 when there is none.
std::int32_t FindLoggedTwin(session::Session& session, const logdata::LogRecord& contact,
                            int window_minutes);

// Time On as minutes from day 0, or -1 when Date or Time is not one.
std::int64_t MinuteOf(const logdata::LogRecord& contact);

}  // namespace kesto::wsjtx_log

#endif  // KESTO_KESTO_WSJTX_CONTACT_ADDER_H_
