#ifndef KESTO_LOGBOOK_QSL_WORK_FILES_H_
#define KESTO_LOGBOOK_QSL_WORK_FILES_H_

// The QSL statistics of a batch that reaches the log by replacing its files
// (confirmations; a large import's new contacts: new_contacts_qsl.h): QSL.DDD, a copy of QSL.IDX, and
// KESTOQSL.DDD, KESTO.QSL's counters, each with the batch's changes applied
// by the same rules as an add or an edit, written and fsynced for
// Logbook::ReplaceFiles to put in place.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "logdata/log_record.h"

namespace kesto::logbook {

// One contact's QSL change: its record (memory or disk form, the bits as
// stored before), its number, the bits before and after, and whether it is
// new to the log.
struct QslChange {
  logdata::LogRecord contact;
  std::int32_t record = 0;
  std::uint8_t old_bits = 0;
  std::uint8_t new_bits = 0;
  bool new_contact = false;
};

// Writes the two work files with changes change(0) .. change(count - 1)
// (each asked for twice: once for QSL.IDX, once for the counters). False
// with `error` set when a file cannot be read or written; the caller removes
// the work files.
bool WriteQslWorkFiles(std::size_t count, const std::function<QslChange(std::size_t)>& change,
                       std::string& error);

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_QSL_WORK_FILES_H_
