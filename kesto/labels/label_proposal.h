#ifndef KESTO_KESTO_LABELS_LABEL_PROPOSAL_H_
#define KESTO_KESTO_LABELS_LABEL_PROPOSAL_H_

// What a QSL label shows for a contact: the record summary above the boxes,
// the four label lines proposed from the call book (or from the log when the
// call book has nothing), and the eight lines that go out for one label.

#include <string>

#include "logdata/log_record.h"
#include "platform/devices/callbook.h"

namespace kesto::labels {

inline constexpr int kLabelLineWidth = 30;
inline constexpr int kZipWidth = 6;

// The lines as the boxes hold them: at most 30 characters (the ZIP 6), no
// trailing blanks; the printed label pads each to its width.
struct LabelLines {
  std::string name;
  std::string address;
  std::string city_state;
  std::string zip;
};

// The four lines proposed for `record`. The call book is asked for the
// record's call; when it is absent or finds nothing, its fields count as
// blank: the name line is the log's name, " - " and the call, the address
// blank, the city line the log's QTH, the ZIP blank.
LabelLines ProposeLabel(const logdata::LogRecord& record, platform::CallBook& book);

// The summary of `record` shown above the boxes: four lines (CR LF between),
// call and name, QTH, date, time and frequency, mode and reports.
std::string RecordSummary(const logdata::LogRecord& record);

// One label as it is printed: an empty line, the four lines as given, each
// padded to its width (30, 30, 30, 6), three empty lines; CR LF after each.
std::string LabelText(const LabelLines& lines);

}  // namespace kesto::labels

#endif  // KESTO_KESTO_LABELS_LABEL_PROPOSAL_H_
