#ifndef KESTO_LOGBOOK_QSL_DELTA_H_
#define KESTO_LOGBOOK_QSL_DELTA_H_

// The step-by-step update of the QSL statistics (KESTO.QSL) and of the index
// of outstanding QSL requests (QSL.IDX, slot 1, duplicates off: call sign ->
// number of a contact with an outstanding request).

#include <cstdint>
#include <string>
#include <string_view>

#include "index/index_builder.h"
#include "index/log_index.h"
#include "logbook/log_file_names.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/log_record.h"

namespace kesto::logbook {

inline constexpr int kQslIndexSlot = index::kQslIdxSlot;

// True when the incremental update counts the call as a US station: its first
// character is A, K, N or W.
bool IsUsCall(std::string_view call);

// "He wants" without "Sent QSL": a card the operator owes.
bool RequestOpen(std::uint8_t bits);
// "You want" without "Rcvd QSL": a card the operator waits for.
bool CardAwaited(std::uint8_t bits);

// How a contact is counted: US or DX, and the frequencies (kHz) by which its
// card and its contact find their band.
struct QslCounting {
  bool us = false;
  double card_khz = 0;
  double contact_khz = 0;
};
// The incremental update's counting: US by the call's first letter, the
// contact's band from the frequency rounded down.
QslCounting IncrementalCounting(const logdata::LogRecord& contact);

// The maintenance run's rebuild, one contact at a time: its bits counted as
// a new contact's with `counting`, and the contact's entry in the new
// QSL.IDX `requests` (duplicates off: the first contact of a call stays)
// while a request or a card is outstanding.
void CountRebuiltContact(QslCounters& counters, index::IndexBuilder& requests,
                         const std::string& call, const QslCounting& counting,
                         std::uint8_t bits, std::int32_t record);

// ApplyQslDelta below with the counting given (the maintenance run decides US
// or DX by the DXCC prefixes and does not round).
void ApplyQslDeltaCounted(QslCounters& counters, const QslCounting& counting,
                          std::uint8_t old_bits, std::uint8_t new_bits, bool new_contact);

// Applies the change of a contact's QSL bits from `old_bits` to `new_bits`
// (and, for a new contact, its count) to `counters`; pure, for the file
// update below and for tools that build the file in memory.
void ApplyQslDelta(QslCounters& counters, const logdata::LogRecord& contact, std::uint8_t old_bits,
                   std::uint8_t new_bits, bool new_contact);

// The QSL.IDX part of the update: with old bits, the call's entry (whichever
// contact it names) is removed; with new bits that leave a request open, the
// call is added with `record_number` (an existing key stays as it is).
// REQUIRES: QSL.IDX open in kQslIndexSlot.
void ApplyQslIndexDelta(const logdata::LogRecord& contact, std::int32_t record_number,
                        std::uint8_t old_bits, std::uint8_t new_bits);

// The whole update for contact `record_number` (memory or disk form): opens
// QSL.IDX in slot 1 and KESTO.QSL, applies both parts above, writes the
// counters back and closes both files. A missing KESTO.QSL is created with
// zero counters; a QSL.IDX that cannot be opened is the index engine's fatal
// error.
void QslDelta(const logdata::LogRecord& contact, std::int32_t record_number, std::uint8_t old_bits,
              std::uint8_t new_bits, bool new_contact);

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_QSL_DELTA_H_
