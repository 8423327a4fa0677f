#ifndef KESTO_AWARDS_AWARD_GRID_H_
#define KESTO_AWARDS_AWARD_GRID_H_

// The worked/confirmed grid of an award: for each slot (a country, a state)
// one cell per band of the band table, plus a hidden cell for contacts
// outside all bands, and per band the number of slots confirmed on it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "logbook/band_table.h"

namespace kesto::awards {

using logbook::BandIndex;
using logbook::kBandCount;

inline constexpr std::uint8_t kCellWorked = 1;
inline constexpr std::uint8_t kCellConfirmed = 2;

// The vertical line between cells (code page 437).
inline constexpr char kVerticalLine = '\xB3';

class AwardGrid {
 public:
  // Slots 1 to `slots`.
  explicit AwardGrid(int slots);

  // A contact of slot `slot` on band `band` (0: outside the band table, which
  // only the hidden cell records); `confirmed` when a card was received. A
  // band's total grows only the first time the cell is confirmed.
  void Mark(int slot, int band, bool confirmed);

  std::uint8_t Cell(int slot, int band) const { return cells_[slot][band]; }
  // Slots confirmed on band 1 to 9.
  int Total(int band) const { return totals_[band]; }
  bool AnyWorked(int slot) const;
  bool AnyConfirmed(int slot) const;
  // Slots with a confirmed band, each counted once.
  int ConfirmedSlots() const;
  int slots() const { return static_cast<int>(cells_.size()) - 1; }

 private:
  std::vector<std::array<std::uint8_t, kBandCount + 1>> cells_;  // [slot][band]
  std::array<int, kBandCount + 1> totals_{};
};

// The three characters of a cell: "Y/Y" confirmed, "Y/n" worked, three
// spaces otherwise.
std::string CellText(std::uint8_t cell);

// The "Any" part of a row: "Y/" or "n/" for any band worked, then "Y" or "n"
// for any band confirmed.
std::string AnyText(const AwardGrid& grid, int slot);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_AWARD_GRID_H_
