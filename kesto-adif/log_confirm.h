#ifndef KESTO_KESTO_ADIF_LOG_CONFIRM_H_
#define KESTO_KESTO_ADIF_LOG_CONFIRM_H_

// kesto-adif confirm: the confirmations of a LoTW report (lotwreport.adi, its
// APP_LoTW_ fields), an eQSL inbox download or a Club Log export put on the
// contacts of the log.
//
// A record confirms when QSL_RCVD, LOTW_QSL_RCVD or EQSL_QSL_RCVD is Y. It is
// matched to the live contacts with its call and band, of its mode class
// (CW, phone, data; a contact without a mode matches any) and within 30
// minutes of its time. Exactly one match gets "Rcvd QSL" (the QSL statistics
// and QSL.IDX follow as the add form's QslDelta does) and the service's
// status and dates in its companion fields (LOTW_QSL_RCVD, LOTW_QSLRDATE,
// EQSL_QSL_RCVD, EQSL_QSLRDATE, QSLRDATE); none is "not in the log", more
// than one "ambiguous" (nothing changed). A contact already received keeps
// its bits and gets only the companion fields it lacks, so a second run of
// the same file changes nothing.
//
// All changes are made at once: the log's files and the companion are made
// anew beside the old ones and replaced together through the intent file
// (logdata/log_replacement.h), so a kill leaves the log as before or as
// after. The log's lock is held throughout; --dry-run reads and reports only.

#include <string>
#include <string_view>
#include <vector>

namespace kesto::adif {

struct ConfirmOptions {
  bool dry_run = false;
  std::string file_name;  // for messages
};

struct ConfirmSummary {
  long read = 0;           // records in the file
  long confirmations = 0;  // of them, confirming
  long confirmed_now = 0;
  long already = 0;
  long companion_updates = 0;           // contacts whose service status was written
  std::vector<std::string> not_in_log;  // "CALL YYYYMMDD HHMM BAND MODE"
  std::vector<std::string> ambiguous;   // the same, and the records it fits
  std::string fault;                    // set: refused or failed, the log as it was
};

// Puts the confirmations of the ADI text `data` on the log of the current
// directory.
ConfirmSummary ConfirmLog(std::string_view data, const ConfirmOptions& options);

// The summary as the program prints it on standard error.
std::string ConfirmSummaryText(const ConfirmSummary& summary, const ConfirmOptions& options);

}  // namespace kesto::adif

#endif  // KESTO_KESTO_ADIF_LOG_CONFIRM_H_
