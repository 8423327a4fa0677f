/*
 * Finds the country of a call by trying its leading characters, longest first, against a hash
 * table of the listed prefixes. The constructor groups the entries of each prefix into one
 * contiguous run, and a slot holds the start and length of that run, with a second run for the
 * countries sharing a starred prefix. Find picks the part of the call to search through SearchBase
 * and checks dates along each run. Nothing changes after construction.
 */
#include "kesto/awards/dxcc_search.h"

#include <algorithm>
#include <numeric>

namespace kesto::awards {
namespace {

std::uint32_t Hash(std::uint32_t packed) { return packed * 0x9E3779B1u; }

}  // namespace

PrefixKey DxccSearch::Key(std::string_view text) {
  PrefixKey key;
  key.fill(' ');
  for (size_t i = 0; i < key.size() && i < text.size(); ++i) key[i] = text[i];
  return key;
}

// Packs the four characters into one number with no loss, so equal numbers mean equal prefixes.
// The cast to unsigned char keeps a negative char from spreading its sign over the other bytes.
std::uint32_t DxccSearch::Pack(const PrefixKey& key) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(key[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(key[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(key[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(key[3])) << 24;
}

DxccSearch::DxccSearch(const DxccFile& file) {
  const auto& prefixes = file.prefixes();
  // Doubles until there are at least two slots for each prefix: 1000 prefixes give 2048. A power
  // of two is needed for the mask, and the free slots guarantee that every probe ends.
  size_t size = 16;
  while (size < prefixes.size() * 2) size *= 2;
  slots_.resize(size);
  mask_ = static_cast<std::uint32_t>(size - 1);

  // Group the occurrences of each prefix, keeping list order inside a group.
  std::vector<std::uint32_t> order(prefixes.size());
  std::iota(order.begin(), order.end(), 0u);
  std::vector<std::uint32_t> packed(prefixes.size());
  for (size_t i = 0; i < prefixes.size(); ++i) packed[i] = Pack(Key(prefixes[i].prefix));
  // The sort must be stable: Find takes the first entry whose dates fit, so file order within a
  // prefix decides between countries.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return packed[a] < packed[b]; });
  entries_.reserve(prefixes.size());
  for (std::uint32_t i : order) {
    Slot& slot = Insert(packed[i]);
    // A count of 0 marks the first entry of a run. The sort has put equal prefixes side by side,
    // so the run stays unbroken.
    if (slot.count == 0) slot.first = static_cast<std::uint32_t>(entries_.size());
    ++slot.count;
    entries_.push_back({prefixes[i].lower, prefixes[i].upper, prefixes[i].country});
  }

  // Every starred prefix is also a listed one, so its slot exists.
  const auto& dups = file.dup_prefixes();
  std::vector<std::uint32_t> dup_order(dups.size());
  std::iota(dup_order.begin(), dup_order.end(), 0u);
  std::vector<std::uint32_t> dup_packed(dups.size());
  for (size_t i = 0; i < dups.size(); ++i) dup_packed[i] = Pack(Key(dups[i].prefix));
  std::stable_sort(dup_order.begin(), dup_order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return dup_packed[a] < dup_packed[b]; });
  for (std::uint32_t i : dup_order) {
    Slot& slot = Insert(dup_packed[i]);
    if (slot.dup_count == 0) slot.dup_first = static_cast<std::uint32_t>(dup_countries_.size());
    ++slot.dup_count;
    dup_countries_.push_back(dups[i].country);
  }
}

// Returns the slot of a prefix, claiming a free one if needed. A slot counts as free while both
// its counts are 0, so the caller must raise one of them before the next call.
DxccSearch::Slot& DxccSearch::Insert(std::uint32_t packed) {
  std::uint32_t at = Hash(packed) & mask_;
  while (slots_[at].count != 0 || slots_[at].dup_count != 0) {
    if (slots_[at].key == packed) return slots_[at];
    at = (at + 1) & mask_;
  }
  slots_[at].key = packed;
  return slots_[at];
}

const DxccSearch::Slot* DxccSearch::Lookup(const PrefixKey& key) const {
  const std::uint32_t packed = Pack(key);
  std::uint32_t at = Hash(packed) & mask_;
  // Probes in the same order as Insert and stops at the first free slot; slots are never released,
  // so the prefix cannot lie beyond it.
  while (slots_[at].count != 0) {
    if (slots_[at].key == packed) return &slots_[at];
    at = (at + 1) & mask_;
  }
  return nullptr;
}

// The view points into this object's own storage and keeps file order; it is empty for an unlisted
// or unstarred prefix.
std::span<const int> DxccSearch::SharedCountries(const PrefixKey& prefix) const {
  const Slot* slot = Lookup(prefix);
  if (slot == nullptr || slot->dup_count == 0) return {};
  return std::span<const int>(dup_countries_).subspan(slot->dup_first, slot->dup_count);
}

PrefixKey DxccSearch::SearchBase(std::string_view call) const {
  const size_t slash = call.find('/');
  if (slash == std::string_view::npos) return Key(call);
  const std::string_view left = call.substr(0, slash);
  const std::string_view right = call.substr(slash + 1);
  // With parts of equal length the left one is used if it is listed as it stands, otherwise the
  // right one. In other cases the shorter part decides: "DL/W1AW" is searched as "DL".
  if (left.size() == right.size()) return Listed(Key(left)) ? Key(left) : Key(right);
  const std::string_view shorter = left.size() < right.size() ? left : right;
  const std::string_view longer = left.size() < right.size() ? right : left;
  // A one-letter part is a portable marker (/P, /M); an empty part is a stray
  // slash. Neither says where the station is.
  return Key(shorter.size() <= 1 ? longer : shorter);
}

DxccMatch DxccSearch::Find(std::string_view call, std::string_view yymmdd) const {
  while (!call.empty() && (call.back() == ' ' || call.back() == '\0')) call.remove_suffix(1);
  const auto contact = ContactDate(yymmdd);
  bool date_failure = false;
  DxccMatch match;
  // The second round drops everything up to the first slash: if no prefix of "XX/W1AW" fits under
  // "XX", "W1AW" is tried.
  for (int round = 0; round < 2; ++round) {
    const PrefixKey base = SearchBase(call);
    // "W1AW" is tried as "W1AW", "W1A", "W1" and "W", so a longer prefix beats a shorter one.
    for (int k = kPrefixWidth; k >= 1; --k) {
      // A base shorter than 4 gives the same candidate for several lengths.
      if (k < kPrefixWidth && base[k] == ' ') continue;
      PrefixKey candidate = base;
      for (int i = k; i < kPrefixWidth; ++i) candidate[i] = ' ';
      const Slot* slot = Lookup(candidate);
      if (slot == nullptr) continue;
      for (std::uint32_t i = slot->first; i < slot->first + slot->count; ++i) {
        const Entry& entry = entries_[i];
        const bool bounded = entry.lower != kNoLowerBound || entry.upper != kNoUpperBound;
        // An entry without bounds fits whatever the date. A contact date that cannot be read fits
        // no bounded entry.
        if (!bounded || (contact && *contact >= entry.lower && *contact <= entry.upper)) {
          match.country = entry.country;
          match.candidate = candidate;
          match.call = call;
          return match;
        }
        // Only remembered: later entries and shorter prefixes may still match, and it matters only
        // for the reason given when all of them fail.
        date_failure = true;
      }
    }
    const size_t slash = call.find('/');
    if (round == 1 || slash == std::string_view::npos) break;
    call.remove_prefix(slash + 1);
  }
  match.call = call;
  match.reason = date_failure ? kDateCheckFailure : kUnknownPrefix;
  return match;
}

}  // namespace kesto::awards
