/*
 * Turns scanned contacts into the rows of the state list. Count drops a contact unless its call
 * passes the US test and the end of its Qth gives a state, then marks the grid cell of that state
 * and band; Rows reads the grid once the contacts are in. State slots run from 1, so a slot minus
 * 1 is the index in the table, and 0 is kept for no state.
 */
#include "kesto/awards/was_tally.h"

#include <cstdio>

#include "kesto/awards/dxcc_tally.h"
#include "logdata/text_helpers.h"

namespace kesto::awards {
namespace {

std::string RightJustified(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

}  // namespace

const std::array<std::string_view, kStateCount> kStateTable = {
    "AK", "AL", "AR", "AZ", "CA", "DE", "FL", "GA", "HI", "ID", "IA", "IN", "IL",
    "KS", "KY", "LA", "MI", "MN", "MO", "MT", "MS", "NH", "NY", "NJ", "NC", "ND",
    "OR", "OH", "PA", "RI", "SD", "SC", "TX", "TN", "UT", "WA", "WY", "WI", "CO",
    "NV", "NM", "OK", "ME", "VT", "CT", "MA", "MD", "VA", "WV", "NE"};

bool IsWasUsCall(std::string_view call) {
  if (call.empty()) return false;
  const char first = call.front();
  if (first == 'K' || first == 'N' || first == 'W') return true;
  // A lone "A" sorts before "AA" and fails the range; "AL7X" gives "AL" and passes.
  const std::string_view two = call.substr(0, 2);
  return two >= "AA" && two <= "AL";
}

int StateOfQth(std::string_view qth) {
  while (!qth.empty() && qth.back() == ' ') qth.remove_suffix(1);
  if (qth.size() < 3) return 0;
  const std::string_view last = qth.substr(qth.size() - 3);
  // "Boise, ID." leaves "ID." and gives "ID", slot 10; "Austin, TX" leaves " TX" and gives "TX".
  const std::string_view code = last[2] == '.' ? last.substr(0, 2) : last.substr(1, 2);
  const char state[2] = {logdata::UpperCaseChar(code[0]), logdata::UpperCaseChar(code[1])};
  for (int slot = 1; slot <= kStateCount; ++slot) {
    if (kStateTable[slot - 1] == std::string_view(state, 2)) return slot;
  }
  return 0;
}

void WasTally::Count(const ScannedContact& contact) {
  if (!IsWasUsCall(contact.call)) return;
  const int state = StateOfQth(contact.qth);
  if (state != 0) grid_.Mark(state, contact.band, contact.confirmed);
}

std::vector<std::string> WasTally::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(kStateCount + 1);
  int confirmed_states = 0;
  for (int state = 1; state <= kStateCount; ++state) {
    std::string text = "  ";
    text += kStateTable[state - 1];
    text += std::string(6, ' ');
    text += kVerticalLine;
    text += "  ";
    for (int band = 1; band <= kBandCount; ++band) {
      text += CellText(grid_.Cell(state, band));
      text += kVerticalLine;
      text += "  ";
    }
    text += ' ';
    text += AnyText(grid_, state);
    if (grid_.AnyConfirmed(state)) ++confirmed_states;
    rows.push_back(std::move(text));
  }
  // Ten characters stand before the first bar here, as in the state rows (2 + 2 + 6), so the first
  // bars line up.
  std::string totals(1, kArrowRight);
  totals += " Totals ";
  totals += kArrowLeft;
  totals += kVerticalLine;
  for (int band = 1; band <= kBandCount; ++band) {
    totals += RightJustified(grid_.Total(band), 5);
    totals += kVerticalLine;
  }
  totals += ' ';
  // Counts states confirmed on at least one band, each once; it is not the sum of the band totals.
  totals += RightJustified(confirmed_states, 5);
  rows.push_back(std::move(totals));
  return rows;
}

}  // namespace kesto::awards
