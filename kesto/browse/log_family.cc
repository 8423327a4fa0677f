#include "kesto/browse/log_family.h"

#include "index/idx.h"

namespace kesto::browse {
namespace {

// A seek of a key greater than every entry hands back the number given with
// it; no entry of KESTO.IDX carries 0 (contacts start at record 2), so 0 tells
// "nothing greater or equal" apart from a found entry.
constexpr std::int32_t kSeekMiss = 0;

IndexEntry Entry(std::int32_t record) {
  if (record == -1) return {};
  return {record, index::IdxCurrentKey(kLogIndexSlot)};
}

// The seek keys that land on the end markers (or, without markers, on the
// first key after the family).
const std::string kNameMarkerSeek = "!" + std::string(9, 'z');
const std::string kQthMarkerSeek = "#" + std::string(9, 'z');
const std::string kCallStartSeek = "#" + std::string(11, 'z');

}  // namespace

bool InFamily(Family family, const IndexEntry& entry) {
  if (!entry.valid() || entry.record == kEndMarkerRecord || entry.key.empty()) return false;
  char mark = entry.key[0];
  switch (family) {
    case Family::kName: return mark == '!';
    case Family::kQth: return mark == '#';
    case Family::kCall: return mark != '!' && mark != '#';
  }
  return false;
}

IndexEntry IdxNextEntry() { return Entry(index::IdxNext(kLogIndexSlot)); }
IndexEntry IdxPrevEntry() { return Entry(index::IdxPrev(kLogIndexSlot)); }
IndexEntry IdxLastEntry() { return Entry(index::IdxLast(kLogIndexSlot)); }
IndexEntry IdxFirstEntry() { return Entry(index::IdxFirst(kLogIndexSlot)); }

IndexEntry IdxSeekEntry(const std::string& key) {
  std::string k = key.substr(0, kMaxKeyLength);
  if (k.empty()) return IdxFirstEntry();
  std::int32_t r = index::IdxSeek(k.c_str(), kSeekMiss, kLogIndexSlot);
  if (r == kSeekMiss) return {};
  return Entry(r);
}

bool PositionOn(const IndexEntry& entry) {
  if (!entry.valid()) return false;
  std::int32_t r = index::IdxFindEntry(entry.key.c_str(), entry.record, kLogIndexSlot);
  if (r != -1) return true;
  IdxSeekEntry(entry.key);
  return false;
}

FamilyBounds FindFamilyBounds(Family family) {
  FamilyBounds b;
  switch (family) {
    case Family::kCall: {
      // Lands on the location end marker, or without markers on the first
      // call sign itself (which must not be stepped over).
      IndexEntry e = IdxSeekEntry(kCallStartSeek);
      while (e.valid() && !InFamily(Family::kCall, e)) e = IdxNextEntry();
      b.first = e;
      b.last = IdxLastEntry();
      break;
    }
    case Family::kName: {
      b.first = IdxFirstEntry();
      IndexEntry e = IdxSeekEntry(kNameMarkerSeek);
      b.last = e.valid() ? IdxPrevEntry() : IdxLastEntry();
      break;
    }
    case Family::kQth: {
      IndexEntry e = IdxSeekEntry(kNameMarkerSeek);
      // The name end marker, or without markers the first location itself.
      while (e.valid() && (e.record == kEndMarkerRecord || e.key[0] == '!')) e = IdxNextEntry();
      b.first = e;
      e = IdxSeekEntry(kQthMarkerSeek);
      b.last = e.valid() ? IdxPrevEntry() : IdxLastEntry();
      break;
    }
  }
  if (!InFamily(family, b.first) || !InFamily(family, b.last)) return {};
  return b;
}

}  // namespace kesto::browse
