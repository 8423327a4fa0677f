#ifndef KESTO_TOOLS_CTYCONVERT_BEAMHEAD_LIST_H_
#define KESTO_TOOLS_CTYCONVERT_BEAMHEAD_LIST_H_

#include <string>
#include <vector>

#include "tools/ctyconvert/country_list.h"
#include "tools/ctyconvert/cty_csv.h"

namespace kesto::ctyconvert {

// BEAMHEAD.DAT, the prefix list of the heading table: five items an entry,
//   prefix (or first-last range) , location , latitude (north +) ,
//   longitude (west +) , an item not read (here the continent)
// The location is quoted when it holds a comma.
struct HeadingEntry {
  std::string prefix;
  std::string location;
  std::string latitude;
  std::string longitude;
  std::string continent;
};

// One entry per prefix of every country of the list, at the entity's
// coordinates; a one-letter prefix, which the heading look-up cannot probe,
// becomes its ten call areas (F -> F0 ... F9) unless another prefix holds one.
// Large countries get entries of their own for their call areas, with the
// coordinates of a city of the area, and the USA proper is listed by its call
// areas W1 ... W0 only.
std::vector<HeadingEntry> BuildHeadingList(const std::vector<CtyEntity>& entities,
                                           const std::vector<Country>& countries);

// BEAMHEAD.DAT text of the entries (LF line ends).
std::string BeamheadDatText(const std::vector<HeadingEntry>& entries);

}  // namespace kesto::ctyconvert

#endif  // KESTO_TOOLS_CTYCONVERT_BEAMHEAD_LIST_H_
