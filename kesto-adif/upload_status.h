#ifndef KESTO_KESTO_ADIF_UPLOAD_STATUS_H_
#define KESTO_KESTO_ADIF_UPLOAD_STATUS_H_

// Which contacts have gone to LoTW, eQSL or Club Log: the ADIF status and
// date fields of each service, kept in the contact's companion fields
// (logdata/log_companion.h).
//
//   service   sent status (Y: uploaded)      date
//   -------   ----------------------------   ---------------------------
//   lotw      LOTW_QSL_SENT                  LOTW_QSLSDATE
//   eqsl      EQSL_QSL_SENT                  EQSL_QSLSDATE
//   clublog   CLUBLOG_QSO_UPLOAD_STATUS      CLUBLOG_QSO_UPLOAD_DATE
//
// kesto-adif export --not-uploaded SERVICE writes the contacts whose status
// is not Y; kesto-adif mark-uploaded SERVICE FILE, after a successful
// upload of FILE, sets it (and the date, in UTC) on the contacts FILE holds
// (matched by call, date, time to the minute and band, as the export wrote
// them). Marking twice changes nothing the second time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_companion.h"

namespace kesto::adif {

struct UploadService {
  std::string_view name;  // as typed: lotw, eqsl, clublog
  std::string_view status_field;
  std::string_view date_field;
};

// The service of a name (any case); nothing for an unknown one.
std::optional<UploadService> UploadServiceNamed(std::string_view name);

// True when the companion fields say the contact went to the service.
bool Uploaded(const UploadService& service, const logdata::CompanionFields& fields);

struct MarkSummary {
  long read = 0;
  long marked = 0;
  long already = 0;
  std::vector<std::string> not_in_log;
  std::string fault;
};

// Marks the contacts of the ADI text `data` as uploaded to `service`, in the
// log of the current directory, dated `date` (YYYYMMDD). Holds the lock.
MarkSummary MarkUploaded(std::string_view data, const UploadService& service,
                         std::string_view date);

std::string MarkSummaryText(const MarkSummary& summary, std::string_view file_name,
                            const UploadService& service);

}  // namespace kesto::adif

#endif  // KESTO_KESTO_ADIF_UPLOAD_STATUS_H_
