#ifndef KESTO_AWARDS_WAS_TALLY_H_
#define KESTO_AWARDS_WAS_TALLY_H_

// The Worked All States count of one opening of the WAS window: contacts
// with US stations placed in a state by the abbreviation at the end of their
// Qth, the band grid and the rows of the list.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/awards/award_grid.h"
#include "kesto/awards/log_scan.h"

namespace kesto::awards {

inline constexpr int kStateCount = 50;

// The states in the order of the rows (the District of Columbia is not one).
extern const std::array<std::string_view, kStateCount> kStateTable;

// True for a US call as WAS counts them: first character K, N or W, or first
// two characters from "AA" to "AL".
bool IsWasUsCall(std::string_view call);

// The state slot (1 to 50) named at the end of a location, 0 for none: of the
// last three characters, the two before a final "." or else the last two,
// upper-cased. A location of fewer than three characters names none.
int StateOfQth(std::string_view qth);

class WasTally {
 public:
  WasTally() : grid_(kStateCount) {}

  // Counts a contact when it is with a US station in a listed state;
  // anything else is skipped silently.
  void Count(const ScannedContact& contact);

  // One row per state in table order, then the totals row.
  std::vector<std::string> Rows() const;

  const AwardGrid& grid() const { return grid_; }

 private:
  AwardGrid grid_;
};

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_WAS_TALLY_H_
