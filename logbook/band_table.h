#ifndef KESTO_LOGBOOK_BAND_TABLE_H_
#define KESTO_LOGBOOK_BAND_TABLE_H_

// The nine HF bands by which awards and QSL statistics are kept.

namespace kesto::logbook {

inline constexpr int kBandCount = 9;  // band indexes 1-9; 0 is "other"

// The band index of a frequency in kHz: 1 (160 m) to 9 (10 m), both ends of
// each band inclusive, or 0 when it lies outside all nine.
int BandIndex(double khz);

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_BAND_TABLE_H_
