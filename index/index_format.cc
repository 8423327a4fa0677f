/*
 * Copies entries between node images and the Entry struct, and checks a raw image before it is
 * walked. The copying functions test no bounds: ReadEntry relies on a node that NodeWellFormed
 * would accept, WriteEntry on a caller that has made room. The check covers layout and child
 * links, not key order.
 */
#include "index/index_format.h"

namespace kesto::index {

void ReadEntry(const uint8_t* node, int off, Entry* out) {
  out->child = EntryChild(node, off);
  out->record = EntryRecord(node, off);
  std::strcpy(out->key, EntryKey(node, off));
}

// Fills e.Length() bytes, 11 for the key "AB", and leaves the used count to the caller.
void WriteEntry(uint8_t* node, int at, const Entry& e) {
  uint8_t* p = NodeArea(node) + at;
  PutLong(p, e.child);
  PutLong(p + 4, e.record);
  std::memcpy(p + 8, e.key, std::strlen(e.key) + 1);
}

bool NodeWellFormed(const uint8_t* node, bool expect_leaf, std::string* why) {
  int used = NodeUsed(node);
  if (used < 0 || used > kAreaCapacity) {
    *why = "used count " + std::to_string(used) + " outside 0 to 1014";
    return false;
  }
  bool leaf = NodeLeftmost(node) == kNoBlock;
  if (leaf != expect_leaf) {
    *why = expect_leaf ? "leaf level holds an inner node" : "inner level holds a leaf";
    return false;
  }
  const uint8_t* area = NodeArea(node);
  int off = 0;
  while (off < used) {
    // The shortest entry takes 10 bytes: child, record number, one key byte and the 0.
    if (used - off < kEntryFixed + 1) {
      *why = "entry at " + std::to_string(off) + " runs past used";
      return false;
    }
    // The key ends at the first 0 byte, which must lie within `used` and
    // within the longest key.
    int limit = used - off - 8;
    // The cap of 100 bytes also ensures that an accepted key fits Entry::key when ReadEntry copies
    // it.
    if (limit > kMaxKeyLength + 1) limit = kMaxKeyLength + 1;
    const void* nul = std::memchr(area + off + 8, 0, limit);
    if (nul == nullptr) {
      *why = "entry at " + std::to_string(off) +
             (used - off - 8 <= kMaxKeyLength ? " runs past used" : " has a key over 99 bytes");
      return false;
    }
    int key_length = static_cast<int>(static_cast<const uint8_t*>(nul) - (area + off + 8));
    if (key_length == 0) {
      *why = "entry at " + std::to_string(off) + " has an empty key";
      return false;
    }
    int32_t child = GetLong(area + off);
    if (leaf ? child != kNoBlock : child == kNoBlock) {
      *why = "entry at " + std::to_string(off) +
             (leaf ? " has a child in a leaf" : " has no child in an inner node");
      return false;
    }
    // The 0 lies within used, so off cannot pass it and the loop ends exactly there.
    off += key_length + kEntryFixed;
  }
  return true;
}

}  // namespace kesto::index
