#ifndef KESTO_AWARDS_QSL_FIGURES_H_
#define KESTO_AWARDS_QSL_FIGURES_H_

// What the QSL windows show: the statistics of KESTO.QSL placed on the form,
// and the list of outstanding requests walked through QSL.IDX.

#include <cstdint>
#include <string>
#include <vector>

#include "logbook/qsl_stats_file.h"
#include "logdata/log_file.h"

namespace kesto::awards {

// A text printed at a row and column of the statistics window.
struct PlacedText {
  int row;
  int column;
  std::string text;
  bool operator==(const PlacedText&) const = default;
};

// The statistics window's texts for `counters`. The totals add ten 16-bit
// counters each, so they are summed in 32 bits and shown whole.
std::vector<PlacedText> QslStatisticsTexts(const logbook::QslCounters& counters);

// The closing line of the requests list.
std::string EndOfRequestsLine();

// The outstanding-requests list: for each entry of QSL.IDX in call order
// whose contact still owes a card ("He wants QSL") or awaits one ("You want
// QSL"), the line date, time, call and status; then the closing line. An
// entry naming a record outside the log gives no line; without QSL.IDX the
// list is the closing line alone. Reads the contacts through `log`
// (ReadRecord); QSL.IDX is open in slot 1 only while the list is made.
std::vector<std::string> OutstandingRequests(logdata::LogFile& log);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_QSL_FIGURES_H_
