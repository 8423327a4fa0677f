#ifndef KESTO_ADIF_ADIF_BANDS_H_
#define KESTO_ADIF_ADIF_BANDS_H_

// ADIF's band enumeration, read in MHz and by name.

#include <string_view>

namespace kesto::adif {

// The band number (from 1, in the table's order) of a frequency in MHz, or 0
// when it lies in no band.
int BandOfMhz(double mhz);
// The band number of an ADIF band name (any case), or 0 for none.
int BandNamed(std::string_view name);
// The name of band number `band`; empty for 0 or a number out of range.
std::string_view BandName(int band);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_ADIF_BANDS_H_
