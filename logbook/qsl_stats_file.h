#ifndef KESTO_LOGBOOK_QSL_STATS_FILE_H_
#define KESTO_LOGBOOK_QSL_STATS_FILE_H_

// KESTO.QSL, the QSL statistics counters
// ======================================
//
// A random-access file of 512-byte records of which only record 1 exists: 256
// 16-bit signed little-endian counters w0 to w255. w0 to w42 are used, the
// rest are zero. Inside each group of ten the bands come in band-index order
// 1 to 9 (160, 80, 40, 30, 20, 17, 15, 12, 10 m), then "other" (index 0).
//
//   Counters   Offset  Size  Meaning
//   ---------  ------  ----  ------------------------------------------------
//   w0-w9           0    20  QSL cards received from US stations, per band
//   w10-w19        20    20  QSL cards received from DX stations, per band
//   w20            40     2  cards requested: "He wants" set, "Sent QSL" clear
//   w21            42     2  cards awaited: "You want" set, "Rcvd QSL" clear
//   w22            44     2  not used (zero)
//   w23-w32        46    20  contacts with US stations, per band
//   w33-w42        66    20  contacts with DX stations, per band
//   w43-w255       86   426  zero
//
// Any 512 bytes are a valid record, so reading never fails on content; a
// missing or short file reads as zeros.

#include <array>
#include <cstdint>
#include <string_view>

#include "logbook/log_file_names.h"

namespace kesto::logbook {

inline constexpr std::size_t kQslStatsRecordLength = 512;
inline constexpr int kQslCounterCount = 256;

// Counter numbers.
inline constexpr int kQslUsCards = 0;
inline constexpr int kQslDxCards = 10;
inline constexpr int kQslRequested = 20;
inline constexpr int kQslAwaited = 21;
inline constexpr int kQslUsContacts = 23;
inline constexpr int kQslDxContacts = 33;

// Position of a band inside a group of ten: band 1-9 at 0-8, other (0) at 9.
constexpr int BandSlot(int band_index) { return band_index == 0 ? 9 : band_index - 1; }

using QslCounters = std::array<std::int16_t, kQslCounterCount>;

// The 512 bytes of record 1 for `counters`, and back.
std::array<std::uint8_t, kQslStatsRecordLength> EncodeQslCounters(const QslCounters& counters);
QslCounters DecodeQslCounters(const std::array<std::uint8_t, kQslStatsRecordLength>& bytes);

// Reads record 1 of KESTO.QSL in the current directory (creating the file
// when it is missing, as a random open does); a missing record reads as zeros.
QslCounters ReadQslCounters();
// Writes `counters` as record 1 of KESTO.QSL.
void WriteQslCounters(const QslCounters& counters);

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_QSL_STATS_FILE_H_
