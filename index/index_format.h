#ifndef KESTO_INDEX_INDEX_FORMAT_H_
#define KESTO_INDEX_INDEX_FORMAT_H_

// The index file: a disk B-tree mapping text keys to 32-bit record numbers.
//
// All integers are little-endian. A "long" is 32-bit signed, a "short" 16-bit
// signed. A position is the byte offset of a block from the start of the file;
// -1 means "no block".
//
// The file is one header block of 1030 bytes at offset 0, then node blocks of
// 1024 bytes, so every node sits at 1030 + 1024 * k. Blocks are appended at the
// end; a freed block stays in the file on the free list. The file never
// shrinks. Whether equal keys are allowed is not stored: the opener says so.
//
// Header block (offset 0):
//
//   offset  size  meaning
//        0  1024  the root node, laid out as any node
//     1024     4  long: free-list head, position of the first free block or -1
//     1028     2  short: height, the number of levels (1 = only the root)
//
// Node (the root inside the header, every other node in its own block):
//
//   offset  size  meaning
//        0     4  long: own position. The root holds 0 after creation, and after
//                 the tree lost a level the former position of the node that
//                 moved up into it; nobody reads the root's value.
//        4     2  short: used, bytes occupied in the entry area, 0 to 1014
//        6     4  long: leftmost child, the subtree of keys before the first
//                 entry; -1 in a leaf
//       10  1014  entry area: entries packed from its first byte in ascending
//                 key order; bytes past `used` mean nothing
//
// Entry (key length n of 1 to 99, entry length n + 9, at most 108):
//
//   offset  size  meaning
//        0     4  long: child, the subtree of keys between this entry and the
//                 next (or after it, for the last); -1 in a leaf
//        4     4  long: record number
//        8 n + 1  key text and one 0 byte
//
// Free block (on the free list, a stack pushed and popped at its head):
//
//   offset  size  meaning
//        0     4  long: position of the next free block, -1 at the end
//        4     2  left as it was
//        6     4  long: -2, marks the block free
//       10  1014  left as it was
//
// Keys compare byte by byte as unsigned values, the terminating 0 included
// (strcmp order): "AB" < "ABC" < "ab". Keys are stored as given.
//
// Tree invariants: every root-to-leaf path has the height's length (at most 8);
// a node is a leaf exactly when its leftmost child is -1, and then every entry
// child is -1 too; keys left of an entry are not greater than its key, keys in
// its child not smaller; among equal keys the latest added comes first.

#include <cstdint>
#include <cstring>
#include <string>

#include "logdata/little_endian.h"

namespace kesto::index {

inline constexpr int kSlots = 5;
inline constexpr int kNodeSize = 1024;
inline constexpr int kHeaderSize = 1030;
inline constexpr int kAreaOffset = 10;
inline constexpr int kAreaCapacity = 1014;
inline constexpr int kMinFill = 507;
inline constexpr int kBuffers = 8;
inline constexpr int kMaxHeight = 8;
inline constexpr int kMaxKeyLength = 99;
inline constexpr int kEntryFixed = 9;  // child, record number and the 0 byte
inline constexpr int kMaxEntryLength = kMaxKeyLength + kEntryFixed;
// Keys are compared eight bytes at a time; node images in memory keep this
// many bytes of room after their end for the last read of a key.
inline constexpr int kKeyWord = 8;
inline constexpr int kFreeHeadOffset = 1024;
inline constexpr int kHeightOffset = 1028;
inline constexpr int32_t kNoBlock = -1;
inline constexpr int32_t kFreeMark = -2;

inline int32_t GetLong(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLong(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  p[0] = u & 0xff;
  p[1] = (u >> 8) & 0xff;
  p[2] = (u >> 16) & 0xff;
  p[3] = (u >> 24) & 0xff;
}
inline int16_t GetShort(const uint8_t* p) { return logdata::GetLittle16(p); }
inline void PutShort(uint8_t* p, int16_t v) { logdata::PutLittle16(p, v); }

// Field access on a 1024-byte node image (the root, or a node block).
inline int32_t NodeOwnPosition(const uint8_t* node) { return GetLong(node); }
inline int NodeUsed(const uint8_t* node) { return GetShort(node + 4); }
inline int32_t NodeLeftmost(const uint8_t* node) { return GetLong(node + 6); }
inline void SetNodeUsed(uint8_t* node, int used) { PutShort(node + 4, static_cast<int16_t>(used)); }
inline void SetNodeLeftmost(uint8_t* node, int32_t child) { PutLong(node + 6, child); }
inline uint8_t* NodeArea(uint8_t* node) { return node + kAreaOffset; }
inline const uint8_t* NodeArea(const uint8_t* node) { return node + kAreaOffset; }

// Entry access by offset into the entry area of a well-formed node.
inline int32_t EntryChild(const uint8_t* node, int off) { return GetLong(NodeArea(node) + off); }
inline int32_t EntryRecord(const uint8_t* node, int off) {
  return GetLong(NodeArea(node) + off + 4);
}
inline const char* EntryKey(const uint8_t* node, int off) {
  return reinterpret_cast<const char*>(NodeArea(node) + off + 8);
}
inline int EntryLength(const uint8_t* node, int off) {
  return static_cast<int>(std::strlen(EntryKey(node, off))) + kEntryFixed;
}

// The in-memory form of one entry: child, record number, key text with its 0.
struct Entry {
  int32_t child = kNoBlock;
  int32_t record = -1;
  char key[kMaxKeyLength + 1] = {};

  int Length() const { return static_cast<int>(std::strlen(key)) + kEntryFixed; }
};

// Copies the entry at `off` of a well-formed node into `out`.
void ReadEntry(const uint8_t* node, int off, Entry* out);
// Writes `e` at `at` in the entry area of `node` (no shifting).
void WriteEntry(uint8_t* node, int at, const Entry& e);

// True when `pos` lies on the block grid after the header, where nodes stand.
inline bool OnNodeGrid(int64_t pos) {
  return pos >= kHeaderSize && (pos - kHeaderSize) % kNodeSize == 0;
}
// True when `pos` can be the position of a node block of a file of
// `file_size` bytes: aligned to the block grid and wholly inside the file.
inline bool ValidBlockPosition(int64_t pos, int64_t file_size) {
  return OnNodeGrid(pos) && pos + kNodeSize <= file_size;
}

// Checks one node image for the rules that make it safe to walk: used within
// 0..1014, entries packed exactly up to `used`, keys of 1 to 99 bytes, and
// leaf status as expected (leftmost and every entry child -1 in a leaf, none
// of them -1 in an inner node). On failure returns false and says why.
bool NodeWellFormed(const uint8_t* node, bool expect_leaf, std::string* why);

}  // namespace kesto::index

#endif  // KESTO_INDEX_INDEX_FORMAT_H_
