/*
 * Keeps each contact as bits in a table of slots and bands and counts band totals as they are
 * marked, while the any-band answers and the display text are worked out from the bits on request.
 */
#include "kesto/awards/award_grid.h"

namespace kesto::awards {

AwardGrid::AwardGrid(int slots) : cells_(static_cast<std::size_t>(slots) + 1) {
  for (auto& row : cells_) row.fill(0);
}

void AwardGrid::Mark(int slot, int band, bool confirmed) {
  std::uint8_t& cell = cells_[slot][band];
  cell |= kCellWorked;
  if (confirmed && !(cell & kCellConfirmed)) {
    cell |= kCellConfirmed;
    if (band != 0) ++totals_[band];
  }
}

bool AwardGrid::AnyWorked(int slot) const {
  // Starting at 1 leaves out the hidden cell, so a slot worked just outside the bands shows "n/n".
  for (int band = 1; band <= kBandCount; ++band)
    if (cells_[slot][band] & kCellWorked) return true;
  return false;
}

bool AwardGrid::AnyConfirmed(int slot) const {
  for (int band = 1; band <= kBandCount; ++band)
    if (cells_[slot][band] & kCellConfirmed) return true;
  return false;
}

int AwardGrid::ConfirmedSlots() const {
  int count = 0;
  for (int slot = 1; slot <= slots(); ++slot) count += AnyConfirmed(slot) ? 1 : 0;
  return count;
}

std::string CellText(std::uint8_t cell) {
  // A confirmed cell also has the worked bit, so this test must come first.
  if (cell & kCellConfirmed) return "Y/Y";
  if (cell & kCellWorked) return "Y/n";
  return "   ";
}

std::string AnyText(const AwardGrid& grid, int slot) {
  std::string text = grid.AnyWorked(slot) ? "Y/" : "n/";
  text += grid.AnyConfirmed(slot) ? 'Y' : 'n';
  return text;
}

}  // namespace kesto::awards
