#include "kesto/browse/log_family.h"

#include "index/idx.h"
#include "index/log_index.h"

namespace kesto::browse {
namespace {

// A seek of a key greater than every entry hands back the number given with
// it; no entry of KESTO.IDX carries 0 (contacts start at record 2), so 0 tells
// "nothing greater or equal" apart from a found entry.
constexpr std::int32_t kSeekMiss = 0;

// Every operation reaches KESTO.IDX through the key buffers set to its slot.
index::IndexBuffers& Buffers(index::IndexBuffers& b) {
  b.slot = index::kKestoIdxSlot;
  return b;
}

// The entry the operation just reached: its number and the key the engine
// holds for it (the wrappers hand back only the number).
IndexEntry Entry(std::int32_t record) {
  if (record == -1) return {};
  return {record, index::IdxCurrentKey(index::kKestoIdxSlot)};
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
    case Family::kName:
      return mark == '!';
    case Family::kQth:
      return mark == '#';
    case Family::kCall:
      return mark != '!' && mark != '#';
  }
  return false;
}

IndexEntry IdxNextEntry(index::IndexBuffers& b) { return Entry(index::NextKey(Buffers(b))); }
IndexEntry IdxPrevEntry(index::IndexBuffers& b) { return Entry(index::PrevKey(Buffers(b))); }
IndexEntry IdxLastEntry(index::IndexBuffers& b) { return Entry(index::LastKey(Buffers(b))); }
IndexEntry IdxFirstEntry(index::IndexBuffers& b) { return Entry(index::FirstKey(Buffers(b))); }

IndexEntry IdxSeekEntry(index::IndexBuffers& b, const std::string& key) {
  if (key.empty()) return IdxFirstEntry(b);
  Buffers(b);
  index::PutKey(b, key);  // cut to the 39 characters of the key buffer
  b.record = kSeekMiss;
  std::int32_t r = index::SeekKey(b);
  if (r == kSeekMiss) return {};
  return Entry(r);
}

bool PositionOn(index::IndexBuffers& b, const IndexEntry& entry) {
  if (!entry.valid()) return false;
  // Equal keys are told apart by their record number: the engine's exact
  // search of a key and number, which has no wrapper of its own. Equal keys
  // of KESTO.IDX stand newest record first, so one descent reaches the entry
  // however many contacts share its key.
  Buffers(b);
  index::PutKey(b, entry.key);
  std::int32_t r = index::IdxFindExact(b.key, entry.record, index::kKestoIdxSlot);
  if (r != -1) return true;
  IdxSeekEntry(b, entry.key);
  return false;
}

FamilyBounds FindFamilyBounds(index::IndexBuffers& buffers, Family family) {
  FamilyBounds b;
  switch (family) {
    case Family::kCall: {
      // Lands on the location end marker, or without markers on the first
      // call sign itself (which must not be stepped over).
      IndexEntry e = IdxSeekEntry(buffers, kCallStartSeek);
      while (e.valid() && !InFamily(Family::kCall, e)) e = IdxNextEntry(buffers);
      b.first = e;
      b.last = IdxLastEntry(buffers);
      break;
    }
    case Family::kName: {
      b.first = IdxFirstEntry(buffers);
      IndexEntry e = IdxSeekEntry(buffers, kNameMarkerSeek);
      b.last = e.valid() ? IdxPrevEntry(buffers) : IdxLastEntry(buffers);
      break;
    }
    case Family::kQth: {
      IndexEntry e = IdxSeekEntry(buffers, kNameMarkerSeek);
      // The name end marker, or without markers the first location itself.
      while (e.valid() && (e.record == kEndMarkerRecord || e.key[0] == '!'))
        e = IdxNextEntry(buffers);
      b.first = e;
      e = IdxSeekEntry(buffers, kQthMarkerSeek);
      b.last = e.valid() ? IdxPrevEntry(buffers) : IdxLastEntry(buffers);
      break;
    }
  }
  if (!InFamily(family, b.first) || !InFamily(family, b.last)) return {};
  return b;
}

}  // namespace kesto::browse
