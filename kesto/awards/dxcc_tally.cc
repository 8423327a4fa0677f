/*
 * Places contacts in countries, gathers the band grid and turns both into the text rows of the
 * list. Place only decides: the caller then passes the result on, a found country to Count and a
 * failure to AddUnplaced, and calls Rows once the contacts are in. Names and prefixes come from
 * the referenced file, so a country number means the same in the grid, the rows and PrefixLines.
 */
#include "kesto/awards/dxcc_tally.h"

#include <algorithm>
#include <cstdio>

#include "logdata/text_helpers.h"

namespace kesto::awards {
namespace {

// One less than the 30 characters CountryName returns, so Rows drops the last one.
constexpr int kNameColumnWidth = 29;
constexpr std::size_t kPrefixLineLength = 50;

std::string RightJustified(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

std::string PadTo(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace

// "123199" becomes "991231"; text under six characters comes back unchanged, which also keeps
// substr(4, 2) from throwing.
std::string YymmddOf(std::string_view mmddyy) {
  if (mmddyy.size() < 6) return std::string(mmddyy);
  std::string out(mmddyy.substr(4, 2));
  out += mmddyy.substr(0, 4);
  return out;
}

DxccTally::DxccTally(const DxccFile& file) : file_(file), search_(file), grid_(kMaxCountries) {}

DxccPlacement DxccTally::Place(const ScannedContact& contact, std::string_view entity) const {
  DxccPlacement placement;
  // The Qth wins over the entity, and a blank name gives 0 and falls through to the next source.
  for (std::string_view name : {contact.qth, entity}) {
    if (const int country = file_.CountryByName(name); country != 0) {
      placement.country = country;
      placement.by_name = true;
      return placement;
    }
  }
  const DxccMatch match = search_.Find(contact.call, YymmddOf(contact.date));
  placement.country = match.country;
  // Still a view, not a copy: use the placement before the scan's visit returns.
  placement.call = match.call;
  placement.reason = match.reason;
  if (match.country != 0) {
    placement.candidate = match.candidate;
    const auto shared = search_.SharedCountries(match.candidate);
    const std::size_t offered = std::min<std::size_t>(shared.size(), kMaxDupChoices);
    placement.choices.assign(shared.begin(), shared.begin() + offered);
  }
  return placement;
}

void DxccTally::Count(int country, const ScannedContact& contact) {
  grid_.Mark(country, contact.band, contact.confirmed);
}

// The letter tested is that of the call as last searched, so a second round that ended on "W1ABC"
// adds no row whatever stood before the "/". An empty call does get a row.
void DxccTally::AddUnplaced(const DxccPlacement& placement) {
  const char first = placement.call.empty() ? ' ' : placement.call.front();
  if (first == 'A' || first == 'K' || first == 'N' || first == 'W') return;
  unplaced_rows_.push_back("~~" + std::string(placement.reason) + PadTo(placement.call, 13));
}

std::vector<DxccRow> DxccTally::Rows() const {
  std::vector<DxccRow> rows;
  rows.reserve(unplaced_rows_.size() + file_.country_count() + 1);
  for (const std::string& text : unplaced_rows_) rows.push_back({text, 0});
  int confirmed_countries = 0;
  for (int country = 1; country <= file_.country_count(); ++country) {
    std::string text = logdata::NAMECAS2(file_.CountryName(country));
    text.resize(kNameColumnWidth, ' ');
    for (int band = 1; band <= kBandCount; ++band) {
      text += kVerticalLine;
      text += CellText(grid_.Cell(country, band));
    }
    text += kVerticalLine;
    text += ' ';
    text += AnyText(grid_, country);
    if (grid_.AnyConfirmed(country)) ++confirmed_countries;
    rows.push_back({std::move(text), country});
  }
  // 3 + 16 + 3 + 7 characters make 29, keeping the totals under the band columns.
  std::string totals(3, kArrowRight);
  totals += " DXCC confirmed ";
  totals += std::string(3, kArrowLeft);
  totals += std::string(7, ' ');
  for (int band = 1; band <= kBandCount; ++band) {
    totals += kVerticalLine;
    totals += RightJustified(grid_.Total(band), 3);
  }
  totals += kVerticalLine;
  totals += RightJustified(confirmed_countries, 4);
  rows.push_back({std::move(totals), 0});
  return rows;
}

std::vector<std::string> DxccTally::PrefixLines(int country) const {
  std::vector<std::string> entries;
  for (const DxccPrefix& prefix : file_.prefixes()) {
    if (prefix.country != country) continue;
    // For a blank prefix npos + 1 wraps to 0, giving an empty entry.
    std::string entry(prefix.prefix.substr(0, prefix.prefix.find_last_not_of(' ') + 1));
    // As PrefixList holds them: the upper bound first.
    if (!prefix.upper_part.empty()) entry += "(" + prefix.upper_part + ")";
    if (!prefix.lower_part.empty()) entry += "(" + prefix.lower_part + ")";
    entries.push_back(std::move(entry));
  }
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    line += entries[i];
    if (i + 1 < entries.size()) line += ',';
    // Tested after a whole entry is added, so entries never split but a line can pass 50: 49
    // characters plus a 23-character entry with its comma give 72.
    if (line.size() >= kPrefixLineLength) {
      lines.push_back(std::move(line));
      // A moved-from string has no specified content, so it is emptied before reuse.
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

logdata::LogRecord DxccTally::WithCountryQth(const logdata::LogRecord& stored,
                                             std::string_view country_name) {
  logdata::LogRecord record = stored;
  const logdata::TextField qth = logdata::field::Qth;
  std::string text = PadTo(country_name, kCountryNameWidth);
  text += '\0';
  // Filling to exactly the field's width keeps the copy below inside Qth.
  text.resize(qth.width, ' ');
  std::copy(text.begin(), text.end(), record.begin() + qth.offset);
  return record;
}

}  // namespace kesto::awards
