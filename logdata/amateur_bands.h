#ifndef KESTO_LOGDATA_AMATEUR_BANDS_H_
#define KESTO_LOGDATA_AMATEUR_BANDS_H_

// The amateur bands from 2190 m to the sub-millimetre band, as ADIF names
// them, with their edges in kHz (both inclusive). The awards keep to the nine
// HF bands of BandTable; this table tells whether a frequency is an amateur
// one at all (the contact form's kHz / MHz check, ADIF's BAND field).

#include <string_view>

namespace kesto::logdata {

struct AmateurBand {
  std::string_view name;  // "20m", "70cm"
  double lower_khz;
  double upper_khz;
};

// The band number (from 1, lowest band first) of a frequency in kHz; 0 when
// it lies in no band.
int AmateurBandOfKhz(double khz);
// Band number `band`; nullptr for 0 or a number out of range.
const AmateurBand* AmateurBandNumbered(int band);
int AmateurBandCount();

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_AMATEUR_BANDS_H_
