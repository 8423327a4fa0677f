#include "logbook/qsl_delta.h"

#include <cmath>
#include <limits>
#include <string>

#include "index/idx.h"
#include "logbook/band_table.h"
#include "logdata/numbers.h"

namespace kesto::logbook {
namespace {

using logdata::kQslHeWants;
using logdata::kQslReceived;
using logdata::kQslSent;
using logdata::kQslYouWant;

// Counters are 16-bit on disk. A busy log has more than 32767 contacts on a
// band, so a count stops at the largest value instead of wrapping negative.
void Add(QslCounters& counters, int i, int delta) {
  int value = counters[i] + delta;
  value = std::max<int>(std::numeric_limits<std::int16_t>::min(),
                        std::min<int>(std::numeric_limits<std::int16_t>::max(), value));
  counters[i] = static_cast<std::int16_t>(value);
}

// The request counters never go below zero.
void Decrease(QslCounters& counters, int i) {
  if (counters[i] > 0) --counters[i];
}

}  // namespace

bool RequestOpen(std::uint8_t bits) { return (bits & kQslHeWants) && !(bits & kQslSent); }
bool CardAwaited(std::uint8_t bits) { return (bits & kQslYouWant) && !(bits & kQslReceived); }

QslCounting IncrementalCounting(const logdata::LogRecord& contact) {
  const double khz = logdata::NumericValue(logdata::GetText(contact, logdata::field::Freq));
  return {IsUsCall(logdata::GetText(contact, logdata::field::Call)), khz, std::floor(khz)};
}

bool IsUsCall(std::string_view call) {
  if (call.empty()) return false;
  char c = call.front();
  return c == 'A' || c == 'K' || c == 'N' || c == 'W';
}

void ApplyQslDelta(QslCounters& counters, const logdata::LogRecord& contact, std::uint8_t old_bits,
                   std::uint8_t new_bits, bool new_contact) {
  ApplyQslDeltaCounted(counters, IncrementalCounting(contact), old_bits, new_bits, new_contact);
}

void CountRebuiltContact(QslCounters& counters, index::IndexBuilder& requests,
                         const std::string& call, const QslCounting& counting,
                         std::uint8_t bits, std::int32_t record) {
  ApplyQslDeltaCounted(counters, counting, 0, bits, /*new_contact=*/true);
  if (RequestOpen(bits)) requests.Add(call, record);
  if (CardAwaited(bits)) requests.Add(call, record);
}

void ApplyQslDeltaCounted(QslCounters& counters, const QslCounting& counting,
                          std::uint8_t old_bits, std::uint8_t new_bits, bool new_contact) {
  const bool us = counting.us;
  const std::uint8_t changed = old_bits ^ new_bits;

  // The request counters follow whether the contact leaves a request open
  // before and after. For a change of one bit this is the step-by-step rule
  // of each bit; it also holds when several bits change in one save (a new
  // contact logged with "You want" and "Rcvd QSL" both set awaits no card).
  auto adjust = [&counters](int i, bool before, bool after) {
    if (after && !before) Add(counters, i, 1);
    if (before && !after) Decrease(counters, i);
  };
  adjust(kQslRequested, RequestOpen(old_bits), RequestOpen(new_bits));
  adjust(kQslAwaited, CardAwaited(old_bits), CardAwaited(new_bits));
  if (changed & kQslReceived) {
    const int card = (us ? kQslUsCards : kQslDxCards) + BandSlot(BandIndex(counting.card_khz));
    Add(counters, card, (new_bits & kQslReceived) ? 1 : -1);
  }
  if (new_contact) {
    const int qso = (us ? kQslUsContacts : kQslDxContacts) + BandSlot(BandIndex(counting.contact_khz));
    Add(counters, qso, 1);
  }
}

void ApplyQslIndexDelta(const logdata::LogRecord& contact, std::int32_t record_number,
                        std::uint8_t old_bits, std::uint8_t new_bits) {
  const std::string key = logdata::GetText(contact, logdata::field::Call);
  if (old_bits != 0) {
    std::int32_t found = index::IdxFind(key.c_str(), kQslIndexSlot);
    if (found > 0) index::IdxDelete(key.c_str(), found, kQslIndexSlot);
  }
  if (new_bits != 0) {
    if (RequestOpen(new_bits)) index::IdxAdd(key.c_str(), record_number, kQslIndexSlot);
    if (CardAwaited(new_bits)) index::IdxAdd(key.c_str(), record_number, kQslIndexSlot);
  }
}

void QslDelta(const logdata::LogRecord& contact, std::int32_t record_number, std::uint8_t old_bits,
              std::uint8_t new_bits, bool new_contact) {
  index::IdxOpen(std::string(kQslIndexFileName).c_str(), 0, kQslIndexSlot);
  QslCounters counters = ReadQslCounters();
  ApplyQslIndexDelta(contact, record_number, old_bits, new_bits);
  ApplyQslDelta(counters, contact, old_bits, new_bits, new_contact);
  WriteQslCounters(counters);
  index::IdxClose(kQslIndexSlot);
}

}  // namespace kesto::logbook
