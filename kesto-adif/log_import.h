#ifndef KESTO_KESTO_ADIF_LOG_IMPORT_H_
#define KESTO_KESTO_ADIF_LOG_IMPORT_H_

// kesto-adif import: the records of an ADI file appended to the log of the
// current directory as the add form appends a contact (the packed record, its
// call, name and QTH keys in KESTO.IDX, the QSL statistics in KESTO.QSL and
// QSL.IDX through QslDelta), and what the record has no place for in the
// companion file KESTO.ADX (logdata/log_companion.h).
//
// A few contacts (fewer than a sixteenth of the log) go in through the
// logbook (logbook/logbook.h) as one add: whole after the next open even
// when killed, undone when a write fails. Many go in as one step: the log's four
// files are made anew beside the old ones (the index built whole, with its
// entries in the order the add form would have left them) and put in place
// together through the maintenance run's intent file
// (logdata/log_replacement.h), so that a kill leaves the old log or the new.
//
// The import holds the log's lock (platform/files/log_lock.h) while it works; a log
// in use by another program is refused. Nothing is half done: the whole file is read and checked
// first, and the log is only written when every record can be taken. A record equal to a live
// contact already in the log (or earlier in the file) in call, date, time to the minute and band is
// skipped, so the same file imported twice adds nothing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::adif {

struct ImportSummary {
  long read = 0;
  long added = 0;        // or, on a dry run, that would be added
  long duplicates = 0;
  std::int32_t first_record = 0;  // number of the first contact added
  std::map<std::string, long> dropped;         // field name (upper case) -> count
  std::map<std::string, long> modes_in_comment;
  struct Problem {
    long count = 0;
    long first_line = 0;
  };
  std::map<std::string, Problem> problems;
  std::map<std::string, Problem> warnings;  // taken as they were, but worth a look
  // Records skipped for a date the log cannot hold: "line N: CALL DATE".
  std::vector<std::string> skipped_dates;
  long companion_fields = 0;  // fields kept in KESTO.ADX
  std::string fault;  // set: the file was refused and the log left as it was
  bool write_failed = false;  // the fault is a failed write (a full disk)
  // What opening the log mended first (an add a kill interrupted, ...).
  std::vector<std::string> notices;
};

struct ImportOptions {
  bool dry_run = false;
  bool strict = false;    // a record with a date outside 1980-2079 refuses the file
  std::string file_name;  // for messages
  // The check reads the file in pieces on several threads; 0: as the
  // machine and the file's size suggest (tests choose small pieces).
  unsigned threads = 0;
  std::size_t piece_bytes = 0;
};

// Imports the ADI text `data` into the log of the current directory.
ImportSummary ImportLog(std::string_view data, const ImportOptions& options);

// The summary as the program prints it on standard error.
std::string SummaryText(const ImportSummary& summary, const ImportOptions& options);

}  // namespace kesto::adif

#endif  // KESTO_KESTO_ADIF_LOG_IMPORT_H_
