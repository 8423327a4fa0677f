#ifndef KESTO_KESTO_BROWSE_LOG_FAMILY_H_
#define KESTO_KESTO_BROWSE_LOG_FAMILY_H_

// The three key families of KESTO.IDX as the browse windows walk them. In key
// order the index holds the name keys ("!..."), the name end marker, the
// location keys ("#..."), the location end marker and the call-sign keys. The
// markers exist only after a maintenance run; an index made by setup or grown
// by the add form has none, so an entry's family is told by its key's mark,
// and an entry whose record number is the markers' is never a family member.

#include <cstdint>
#include <string>

#include "index/log_index.h"
#include "index/log_keys.h"

namespace kesto::browse {

// The record number of the end-marker keys and the longest key the key
// buffer holds.
inline constexpr std::int32_t kEndMarkerRecord = index::kEndMarkerRecord;
inline constexpr std::size_t kMaxKeyLength = index::kMaxLogKeyLength;

enum class Family { kCall, kName, kQth };

// One entry of the index: its key text and record number (-1: none).
struct IndexEntry {
  std::int32_t record = -1;
  std::string key;
  bool valid() const { return record != -1; }
  bool operator==(const IndexEntry&) const = default;
};

// True when `entry` is a contact's key of `family` (not an end marker).
bool InFamily(Family family, const IndexEntry& entry);

// The first and last entries of a family ({-1} both when it has none).
struct FamilyBounds {
  IndexEntry first;
  IndexEntry last;
};
// Finds the boundaries through the end-marker keys where they exist and
// through the keys' marks where they do not. Leaves the cursor undefined.
FamilyBounds FindFamilyBounds(index::IndexBuffers& b, Family family);

// Index operations on KESTO.IDX through the key buffers `b` (set to its slot)
// that hand back the whole entry.
IndexEntry IdxNextEntry(index::IndexBuffers& b);
IndexEntry IdxPrevEntry(index::IndexBuffers& b);
IndexEntry IdxLastEntry(index::IndexBuffers& b);
IndexEntry IdxFirstEntry(index::IndexBuffers& b);
// The first entry whose key is >= `key` (cut to the key buffer), or {-1}
// when there is none; the cursor as IdxSeek leaves it.
IndexEntry IdxSeekEntry(index::IndexBuffers& b, const std::string& key);
// Puts the index cursor exactly on `entry` (equal keys are told apart by the
// record number). False when the index no longer holds it; the cursor then
// stands where a seek of its key leaves it.
bool PositionOn(index::IndexBuffers& b, const IndexEntry& entry);

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_LOG_FAMILY_H_
