#ifndef KESTO_KESTO_REPORTS_REPORT_GENERATOR_H_
#define KESTO_KESTO_REPORTS_REPORT_GENERATOR_H_

// The report generator's run, without its form: from a definition and the
// open log to the bytes of the listing. The log is scanned once for the sort
// keys of the selected records, which are put in the order of a scratch
// index holding them, then read in that order; one record is held at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "index/log_index.h"
#include "kesto/reports/record_render.h"
#include "kesto/reports/report_definition.h"
#include "kesto/output/report_sink.h"
#include "logdata/log_file.h"
#include "platform/devices/clock.h"

namespace kesto::reports {

// What the run shows and asks on its form.
class ReportHost {
 public:
  virtual ~ReportHost() = default;
  // Clears the activity box and shows these lines.
  virtual void Activity(const std::vector<std::string>& lines) = 0;
  // The operator's text for an Ask field.
  virtual std::string Ask() = 0;
};

struct ReportContext {
  logdata::LogFile& log;
  index::IndexBuffers& index;
  std::string user_call;    // 6 characters, for "CCCCCC" in page headings
  platform::LocalTime now;  // for "TTTTT" and "DDDDDDDD"
};

enum class ReportOutcome {
  kListed,           // the listing was written
  kNothingSelected,  // no record matched: nothing was written
  kAddKeyFailure,    // a key the scratch index would refuse: nothing was written
};

struct ReportResult {
  ReportOutcome outcome = ReportOutcome::kListed;
  int failure_code = 0;      // IdxAdd's answer on kAddKeyFailure
  std::int64_t records = 0;  // records listed
};

// Runs the report. The printer codes come from the control record's
// PrinterType (record 1 is read into the current record). A SCRATCH.IDX
// left by an interrupted run is removed. Bytes reach `sink` only once a
// record was selected: the set-up (and compressed print) codes, the
// listing, the end codes.
ReportResult GenerateReport(const ReportDefinition& definition, ReportContext& context,
                            ReportHost& host, output::ReportSink& sink);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_REPORT_GENERATOR_H_
