#include "kesto/browse/record_edit.h"

#include "kesto/awards/qsl_delta.h"
#include "kesto/entry/rec_show.h"
#include "kesto/shell/shared_state.h"
#include "logdata/log_record.h"

namespace kesto::browse {

void ShowRecShow() {
  entry::RecShow form;
  form.ShowModal();
}

EditForms& Editors() {
  static EditForms forms{ShowRecShow};
  return forms;
}

bool ReadContact(std::int32_t record) {
  logdata::LogFile& log = shell::Shared().log;
  if (record < 2 || record > log.RecordCount()) {
    log.current() = logdata::EmptyContact();
    return false;
  }
  log.ReadRecord(record);
  return true;
}

void ViewAndEdit(std::int32_t record) {
  if (!ReadContact(record) || !Editors().rec_show) return;
  shell::SharedState& shared = shell::Shared();
  std::uint8_t old_qsl = logdata::GetByte(shared.log.current(), logdata::field::QSL);
  std::int16_t saved_state = shared.form_state;
  shared.form_state = shell::form_state::kEdit;
  Editors().rec_show();
  std::int16_t left = shared.form_state;
  shared.form_state = saved_state;
  // Only a save or a delete holds the operator's finished edit; after Esc or
  // an emptied call sign the current record holds half-checked fields, and a
  // cancel leaves the record as it is.
  if (left == shell::form_state::kSave || left == shell::form_state::kEdit) {
    shared.log.WriteRecord(record);
    std::uint8_t new_qsl = logdata::GetByte(shared.log.current(), logdata::field::QSL);
    if (new_qsl != old_qsl)
      awards::QslDelta(shared.log.current(), record, old_qsl, new_qsl, /*new_contact=*/false);
  }
  ReadContact(record);
}

void ToggleDeleteMark(std::int32_t record) {
  if (!ReadContact(record)) return;
  logdata::LogFile& log = shell::Shared().log;
  std::uint8_t mark =
      logdata::IsDeleted(log.read_buffer()) ? logdata::kDelMarkNew : logdata::kDelMarkDeleted;
  logdata::SetByte(log.read_buffer(), logdata::field::DelMark, mark);
  logdata::SetByte(log.current(), logdata::field::DelMark, mark);
  log.WriteReadBuffer(record);
}

}  // namespace kesto::browse
