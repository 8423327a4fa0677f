#include "adif/adif_bands.h"

#include "logdata/amateur_bands.h"

namespace kesto::adif {

// The band table is the log's own (logdata/amateur_bands.h), which is
// ADIF's enumeration; here it is read in MHz and by name.

int BandOfMhz(double mhz) { return logdata::AmateurBandOfKhz(mhz * 1000); }

int BandNamed(std::string_view name) {
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  for (int band = 1; band <= logdata::AmateurBandCount(); ++band) {
    const std::string_view band_name = logdata::AmateurBandNumbered(band)->name;
    if (band_name.size() != name.size()) continue;
    std::size_t i = 0;
    while (i < name.size() && upper(name[i]) == upper(band_name[i])) ++i;
    if (i == name.size()) return band;
  }
  return 0;
}

std::string_view BandName(int band) {
  const logdata::AmateurBand* b = logdata::AmateurBandNumbered(band);
  return b ? b->name : std::string_view();
}

}  // namespace kesto::adif
