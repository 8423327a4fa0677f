#ifndef KESTO_LOGBOOK_NEW_CONTACTS_QSL_H_
#define KESTO_LOGBOOK_NEW_CONTACTS_QSL_H_

// The QSL statistics of a large batch of new contacts that reaches the log by
// replacing its files (the large import): the contacts are counted by the
// add's rules into KESTO.QSL's counters, and QSL.IDX is built whole with the
// requests already there, then the new ones in contact order (duplicates
// off: the first of equal calls stays, as the add's IdxAdd leaves the one
// there). Written as QSL.DDD and KESTOQSL.DDD, fsynced, for
// Logbook::ReplaceFiles to put in place.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "logbook/qsl_stats_file.h"
#include "logdata/log_record.h"

namespace kesto::logbook {

class NewContactsQsl {
 public:
  // Starts from KESTO.QSL's counters as they stand.
  NewContactsQsl();

  // Counts `contacts` (memory form), numbered from `first`. Touches no file,
  // so it may run on a thread of its own while the caller goes on.
  void Count(std::span<const logdata::LogRecord> contacts, std::int32_t first);

  // Writes the two work files. False with `error` set when QSL.IDX cannot be
  // read or a file cannot be written; the caller removes the work files.
  bool WriteWorkFiles(std::string& error) const;

 private:
  struct Request {
    std::string call;
    std::int32_t record;
  };
  QslCounters counters_;
  std::vector<Request> requests_;
};

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_NEW_CONTACTS_QSL_H_
