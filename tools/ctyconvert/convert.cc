/*
 * Parses the country file, builds the country list and formats both texts; `files` is assigned
 * only once both steps that can fail have succeeded.
 */
#include "tools/ctyconvert/convert.h"

#include <vector>

#include "tools/ctyconvert/beamhead_list.h"
#include "tools/ctyconvert/country_list.h"
#include "tools/ctyconvert/cty_csv.h"

namespace kesto::ctyconvert {

bool ConvertCountryFile(std::string_view cty_csv, ConvertedFiles& files, std::string* error) {
  // The countries point into this vector, so it must outlive them unchanged.
  std::vector<CtyEntity> entities;
  if (!ParseCtyCsv(cty_csv, entities, error)) return false;
  std::vector<Country> countries;
  if (!BuildCountryList(entities, countries, error)) return false;
  files.dxcc_dat = DxccDatText(countries);
  files.beamhead_dat = BeamheadDatText(BuildHeadingList(entities, countries));
  return true;
}

}  // namespace kesto::ctyconvert
