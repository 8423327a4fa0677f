#include "adif/adif_bands.h"

#include "adif/adi_reader.h"
#include "logdata/amateur_bands.h"

namespace kesto::adif {

// The band table is the log's own (logdata/amateur_bands.h), which is
// ADIF's enumeration; here it is read in MHz and by name.

int BandOfMhz(double mhz) { return logdata::AmateurBandOfKhz(mhz * 1000); }

int BandNamed(std::string_view name) {
  for (int band = 1; band <= logdata::AmateurBandCount(); ++band) {
    std::string upper;
    for (char c : logdata::AmateurBandNumbered(band)->name)
      upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    if (NameIs(name, upper)) return band;
  }
  return 0;
}

std::string_view BandName(int band) {
  const logdata::AmateurBand* b = logdata::AmateurBandNumbered(band);
  return b ? b->name : std::string_view();
}

}  // namespace kesto::adif
