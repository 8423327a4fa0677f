/*
 * Turns the stored QSL counters into placed texts, and the QSL index into lines for a list,
 * leaving the display to the windows. The statistics depend only on the counters passed in. The
 * requests come from a walk of the index in which each entry's record is read through the log, so
 * the log's current record moves while the list is made.
 */
#include "kesto/awards/qsl_figures.h"

#include <array>

#include "index/idx.h"
#include "logbook/qsl_delta.h"
#include "platform/files/file_names.h"

namespace kesto::awards {

using logbook::kQslAwaited;
using logbook::kQslDxCards;
using logbook::kQslDxContacts;
using logbook::kQslIndexFileName;
using logbook::kQslRequested;
using logbook::kQslUsCards;
using logbook::kQslUsContacts;
using logbook::QslCounters;
namespace {

// In the order of the ten counters of each group, since one loop index picks both. All are padded
// to 11 characters so that the figures start in the same column.
constexpr std::array<const char*, 10> kBandLabels = {
    "160 meters=", " 80 meters=", " 40 meters=", " 30 meters=", " 20 meters=",
    " 17 meters=", " 15 meters=", " 12 meters=", " 10 meters=", "   Unknown="};

// Adds the counters from `first` to `first` + 9, so `first` must be the start of a group of ten.
std::int32_t Sum(const QslCounters& counters, int first) {
  std::int32_t sum = 0;
  for (int i = first; i < first + 10; ++i) sum += counters[i];
  return sum;
}

std::string Number(std::int32_t value) { return std::to_string(value); }

}  // namespace

std::vector<PlacedText> QslStatisticsTexts(const QslCounters& w) {
  std::vector<PlacedText> texts = {
      {1, 5, "DX QSOs/QSLs"},
      {1, 27, "US QSOs/QSLs"},
      {1, 50, "Waiting for cards=" + Number(w[kQslAwaited])},
      {3, 50, "Requested cards=" + Number(w[kQslRequested])},
      {6, 50, "Total DX QSOs=" + Number(Sum(w, kQslDxContacts))},
      {8, 50, "Total US QSOs=" + Number(Sum(w, kQslUsContacts))},
      {11, 50, "Total DX QSLs rcvd=" + Number(Sum(w, kQslDxCards))},
      {13, 50, "Total US QSLs rcvd=" + Number(Sum(w, kQslUsCards))},
  };
  for (int i = 0; i < 10; ++i) {
    // Every second row: 160 meters at row 3, Unknown at row 21.
    const int row = 3 + 2 * i;
    texts.push_back(
        {row, 3,
         kBandLabels[i] + Number(w[kQslDxContacts + i]) + "/" + Number(w[kQslDxCards + i])});
    texts.push_back(
        {row, 25,
         kBandLabels[i] + Number(w[kQslUsContacts + i]) + "/" + Number(w[kQslUsCards + i])});
  }
  return texts;
}

std::string EndOfRequestsLine() {
  return std::string(29, '>') + " End of requests " + std::string(29, '<');
}

std::vector<std::string> OutstandingRequests(logdata::LogFile& log) {
  std::vector<std::string> lines;
  // The index is made by setup and maintenance; a log without one has no
  // requests to list, which is no reason to end the program.
  if (platform::FileExists(kQslIndexFileName)) {
    const std::int32_t last = log.RecordCount();
    // A slot of its own: the logbook keeps QSL.IDX open in its slot.
    constexpr int kSlot = index::kQslListingSlot;
    index::IdxOpen(std::string(kQslIndexFileName).c_str(), 0, kSlot);
    for (std::int32_t r = index::IdxFirst(kSlot); r > 0; r = index::IdxNext(kSlot)) {
      // Tested before the read, so that an index entry out of step with the log is passed over and
      // the walk goes on.
      if (r < 2 || r > last) continue;
      log.ReadRecord(r);
      const logdata::LogRecord& contact = log.current();
      const std::uint8_t bits = logdata::GetByte(contact, logdata::field::QSL);
      std::string status;
      // A wish counts only until its card bit is set. With both wishes open the status is "He
      // wants QSL, You want QSL"; once the card is sent, only the second part is left.
      if ((bits & logdata::kQslHeWants) && !(bits & logdata::kQslSent)) status = "He wants QSL";
      if ((bits & logdata::kQslYouWant) && !(bits & logdata::kQslReceived)) {
        if (!status.empty()) status += ", ";
        status += "You want QSL";
      }
      if (status.empty()) continue;
      const std::string_view date = logdata::RawText(contact, logdata::field::Date);
      const std::string_view time = logdata::RawText(contact, logdata::field::Time);
      std::string line;
      line += date.substr(0, 2);
      line += '/';
      line += date.substr(2, 2);
      line += '/';
      line += date.substr(4, 2);
      line += "   ";
      line += time.substr(0, 2);
      line += ':';
      line += time.substr(2, 2);
      line += "   ";
      line += logdata::RawText(contact, logdata::field::Call);
      line += status;
      line += "   ";
      lines.push_back(std::move(line));
    }
    index::IdxClose(kSlot);
  }
  lines.push_back(EndOfRequestsLine());
  return lines;
}

}  // namespace kesto::awards
