#ifndef KESTO_KESTO_LABELS_LABEL_SELECTION_H_
#define KESTO_KESTO_LABELS_LABEL_SELECTION_H_

// Which contacts get labels, one after the other, in the four label modes:
//   by call      every contact of one call sign, newest first (the index
//                order of equal keys), then another call sign asked for;
//   by date      every contact from the first one dated on or after a date,
//                in record order; past the last, "End of file" and a new date;
//   requests     contacts whose QSL bits have "He wants" without "Sent QSL",
//                in record order;
//   whole log    one label per contact, in call order: the call-sign keys of
//                KESTO.IDX only (its name and QTH keys and the end markers
//                maintenance writes come before them and are passed over).
// Deleted contacts are not passed over. Index entries naming a record outside
// the log give no label.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logdata/date_entry.h"
#include "logdata/log_file.h"

namespace kesto::labels {

// The questions a selection asks the operator while it runs.
struct SelectionQuestions {
  std::function<std::string()> ask_call;  // a call sign; empty ends
  std::function<std::string()> ask_date;  // a typed date; empty ends
  std::function<void()> invalid_date;     // the answer was no date
  std::function<void()> dates_ended;      // no contact from that date on
};

class LabelSelection {
 public:
  // `mode` is one of the form_state::kLabels* choices; by call asks for the
  // first call sign here.
  LabelSelection(logdata::LogFile& log, std::int16_t mode, SelectionQuestions questions);

  // Reads the next contact into the log's current record and returns its
  // record number; nothing when the run has ended.
  std::optional<std::int32_t> Next();

 private:
  std::optional<std::int32_t> NextByCall();
  std::optional<std::int32_t> NextByDate();
  std::optional<std::int32_t> NextRequest();
  std::optional<std::int32_t> NextInCallOrder();
  // The first contact of the call in `search_call_`, or nothing.
  std::optional<std::int32_t> FirstOfCall();
  // The first contact of the searched call from index entry `n` on, through
  // the keys it may stand under.
  std::optional<std::int32_t> WalkCall(std::int32_t n);
  // A date asked for until it is one, or nothing when the operator ends.
  std::optional<logdata::CalendarDate> AskDate();
  bool InLog(std::int32_t n) const { return n >= 2 && n <= log_.RecordCount(); }
  std::optional<std::int32_t> Take(std::int32_t n);

  logdata::LogFile& log_;
  std::int16_t mode_;
  SelectionQuestions questions_;
  std::int32_t current_ = 0;  // 0: none yet
  std::string search_call_;
  std::vector<std::string> lookup_keys_;
  std::size_t lookup_key_ = 0;
  std::optional<logdata::CalendarDate> search_date_;
};

}  // namespace kesto::labels

#endif  // KESTO_KESTO_LABELS_LABEL_SELECTION_H_
