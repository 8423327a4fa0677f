#include "kesto/browse/record_edit.h"

#include "kesto/entry/recshow.h"
#include "logdata/log_record.h"

namespace kesto::browse {

namespace fs = session::form_state;

void ShowRecShow(session::Session& session) {
  entry::RecShow form(session);
  form.ShowModal();
}

bool ReadContact(session::Session& session, std::int32_t record) {
  logdata::LogFile& log = session.log;
  if (record < 2 || record > log.RecordCount()) {
    log.current() = logdata::EmptyContact();
    return false;
  }
  log.ReadRecord(record);
  return true;
}

void ViewAndEdit(session::Session& session, std::int32_t record, const EditForm& edit) {
  if (!ReadContact(session, record) || !edit) return;
  logdata::LogFile& log = session.log;
  const logdata::LogRecord before = log.current();
  std::int16_t saved_state = session.form_state;
  session.form_state = fs::kEdit;
  edit(session);
  std::int16_t left = session.form_state;
  session.form_state = saved_state;
  // Only a save or a delete holds the operator's finished edit; after Esc or
  // an emptied call sign the current record holds half-checked fields, and a
  // cancel leaves the record as it is.
  if (left == fs::kSave || left == fs::kEdit) {
    const logdata::LogRecord after = log.current();
    session.logbook.ChangeContact(record, before, after);
  }
  ReadContact(session, record);
}

void ToggleDeleteMark(session::Session& session, std::int32_t record) {
  if (!ReadContact(session, record)) return;
  session.logbook.ToggleDeleteMark(record);
}

}  // namespace kesto::browse
