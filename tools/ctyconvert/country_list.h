#ifndef KESTO_TOOLS_CTYCONVERT_COUNTRY_LIST_H_
#define KESTO_TOOLS_CTYCONVERT_COUNTRY_LIST_H_

#include <string>
#include <vector>

#include "tools/ctyconvert/cty_csv.h"

namespace kesto::ctyconvert {

// One country block of DXCC.DAT.
struct Country {
  const CtyEntity* entity = nullptr;
  std::string name;                   // at most 30 characters
  std::vector<std::string> prefixes;  // 1 to 4 characters, file order
  std::vector<bool> starred;          // parallel to prefixes
};

// Turns the entities of the country file into the DXCC country list:
// - entities the file marks as non-DXCC are skipped, and so is the USA proper
//   (primary prefix "K"), whose prefixes would make every US call a DX one;
// - exact calls are left out; an entity that has only exact calls gets the
//   prefix its primary prefix names ("3Y/b" -> 3Y, "VK0H" -> VK0);
// - prefixes are cut to 4 characters; a 4-character prefix claimed by several
//   entities is starred in each. A cut or derived prefix that no entity holds
//   as a real prefix is also given to the entity that owns its calls
//   otherwise (the one with the longest shorter prefix), so the choice offers
//   it too;
// - a prefix whose nearest shorter prefix belongs to the same entity, neither
//   shared, adds nothing to the search and is dropped.
// Returns false with *error when the result would not fit the file's limits.
bool BuildCountryList(const std::vector<CtyEntity>& entities, std::vector<Country>& countries,
                      std::string* error);

// DXCC.DAT text of the list (LF line ends).
std::string DxccDatText(const std::vector<Country>& countries);

// The entity whose primary prefix is `primary`, or nullptr.
const CtyEntity* FindEntity(const std::vector<CtyEntity>& entities, const std::string& primary);

}  // namespace kesto::ctyconvert

#endif  // KESTO_TOOLS_CTYCONVERT_COUNTRY_LIST_H_
