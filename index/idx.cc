// The thirteen index operations over the slots, the shared buffer pool and the
// node layout of index_format.h.
//
// The cursor of a slot is its path: for each level from the root down to the
// current level, the node visited and an offset into its entry area. At the
// current level the offset names the current entry (-1: before the first,
// `used`: after the last); above it, the entry whose child leads down (-1: the
// leftmost child). The root is the copy in the slot's header block.
//
// Node images come from the pool and may be replaced by any later load, so a
// node is visited again by position whenever it is needed after another load;
// at most the two nodes visited last are used together. Descents that change
// nothing (the searches) read nodes in place in the file's mapping instead,
// and search the root and inner nodes by halving over their entry offsets;
// the leaves, and everything that changes the tree, go through the pool.

#include "index/idx.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "index/block_io.h"
#include "index/buffer_pool.h"
#include "index/idx_fatal.h"
#include "index/index_format.h"
#include "index/mapped_files.h"
#include "platform/files/file_names.h"

namespace kesto::index {
namespace {

struct PathStep {
  int32_t pos = 0;
  int off = -1;
};

struct Slot {
  int fd = -1;
  bool header_modified = false;
  int level = 0;  // the cursor's depth, 0 = root
  bool duplicates = false;
  PathStep path[kMaxHeight];
  uint8_t header[kHeaderSize + kKeyWord] = {};  // room for the word reads of keys
  Entry key_record;
  int64_t file_size = 0;         // for position checks and appending new blocks
  NodeDirectory root_directory;  // of the root as last written or read
  bool root_directory_valid = false;
  std::string name;  // as opened, for the fatal report
};

Slot g_slots[kSlots];

// A node being worked on: its image and its buffer (-1 for the root).
struct Node {
  uint8_t* img;
  int buffer;
};

// The pool and the mapped read side, looked up once: every node visit uses
// them.
BufferPool& g_pool = BufferPool::Get();
MappedFiles& g_files = MappedFiles::Get();

BufferPool& Pool() { return g_pool; }
MappedFiles& Files() { return g_files; }

Slot* OpenSlot(int slot) {
  if (slot < 0 || slot >= kSlots || g_slots[slot].fd < 0) return nullptr;
  SetIdxFatalFile(&g_slots[slot].name);
  return &g_slots[slot];
}

bool KeyFits(const char* key) {
  return key != nullptr && strnlen(key, kMaxKeyLength + 1) <= kMaxKeyLength;
}

void LoadKey(Entry* e, const char* key) { std::strcpy(e->key, key); }

int Height(const Slot& s) { return GetShort(s.header + kHeightOffset); }
void SetHeight(Slot& s, int h) { PutShort(s.header + kHeightOffset, static_cast<int16_t>(h)); }
int32_t FreeHead(const Slot& s) { return GetLong(s.header + kFreeHeadOffset); }
void SetFreeHead(Slot& s, int32_t pos) {
  PutLong(s.header + kFreeHeadOffset, pos);
  s.header_modified = true;
}

// The node at `level` and `pos`; a node read from the file is checked before
// use, so a malformed file ends in the read error report, never a crash.
Node Visit(Slot& s, int level, int32_t pos) {
  if (level == 0) return {s.header, -1};
  int height = Height(s);
  if (level >= height || !ValidBlockPosition(pos, s.file_size)) {
    IdxFatal(kReadError, static_cast<long>(pos));
  }
  bool expect_leaf = level == height - 1;
  BufferPool::Source source;
  int b = Pool().Fetch(s.fd, pos, &source);
  uint8_t* img = Pool().Image(b);
  bool sound = (NodeLeftmost(img) == kNoBlock) == expect_leaf;
  if (sound && source != BufferPool::Source::kPool) sound = NodeOwnPosition(img) == pos;
  if (sound && source == BufferPool::Source::kUnchecked) {
    // Entries are checked once, when a node first comes from the file.
    std::string why;
    sound = NodeWellFormed(img, expect_leaf, &why);
    if (sound) Files().Loaded(s.fd, pos);
  }
  if (!sound) {
    Pool().Drop(b);
    IdxFatal(kReadError, static_cast<long>(pos));
  }
  return {img, b};
}

// A node for a descent that changes nothing: the pool's buffer when it holds
// the node (it may be newer than the file), else, when the node is known to
// be well formed, the node where it stands in the file's mapping, which saves
// copying 1 KB per level; else read and checked into the pool as by Visit.
// A node in place is read under the mapping's bus-error guard: callers ask
// FaultCheck after reading it.
struct InPlaceNode {
  const uint8_t* img;
  bool mapped;  // in place in the mapping (not the root, not a buffer)
};

InPlaceNode VisitInPlace(Slot& s, int level, int32_t pos) {
  if (level == 0) return {s.header, false};
  int height = Height(s);
  if (level >= height || !ValidBlockPosition(pos, s.file_size)) {
    IdxFatal(kReadError, static_cast<long>(pos));
  }
  bool expect_leaf = level == height - 1;
  // With no change pending in the pool every buffer matches the file, and
  // the node may be read where it stands without asking the pool.
  int b = Pool().AnyModified() ? Pool().Lookup(s.fd, pos) : -1;
  const uint8_t* img = nullptr;
  if (b >= 0) {
    img = Pool().Image(b);
  } else {
    img = Files().Peek(s.fd, pos);
    if (img == nullptr) return {Visit(s, level, pos).img, false};
    // A leaf is most often read from memory the cache has not seen, and the
    // scan would ask for its lines one after another: ask for all at once.
    if (expect_leaf) {
      for (int at = 64; at < kNodeSize; at += 64) __builtin_prefetch(img + at);
    }
    if (NodeOwnPosition(img) != pos) img = nullptr;
  }
  if (img == nullptr || (NodeLeftmost(img) == kNoBlock) != expect_leaf) {
    Files().Disarm();
    if (b >= 0) Pool().Drop(b);
    IdxFatal(kReadError, static_cast<long>(pos));
  }
  return {img, b < 0};
}

// After reading a node in place: a page of it that had gone from the file
// (cut shorter by another program) is the read error.
void FaultCheck(int32_t pos) {
  if (Files().Faulted()) IdxFatal(kReadError, static_cast<long>(pos));
}

void MarkModified(Slot& s, const Node& n) {
  if (n.buffer < 0) {
    s.header_modified = true;
  } else {
    Pool().MarkModified(n.buffer);
  }
}

// --- Entry-area editing on one node image -----------------------------------

int LastEntry(const uint8_t* img) {
  int used = NodeUsed(img);
  int last = -1;
  for (int off = 0; off < used; off += EntryLength(img, off)) last = off;
  return last;
}

// The entry before offset `off` (-1 when none); `off` >= used means the end.
int Preceding(const uint8_t* img, int off) {
  if (off <= 0) return -1;
  if (off >= NodeUsed(img)) return LastEntry(img);
  int prev = -1;
  for (int o = 0; o < off; o += EntryLength(img, o)) prev = o;
  return prev;
}

// The offset after the entry at `off`; -1 (before the first) gives 0.
int Following(const uint8_t* img, int off) {
  int used = NodeUsed(img);
  if (off == -1) return 0;
  if (off >= used) return used;
  return off + EntryLength(img, off);
}

void InsertBytes(uint8_t* img, int at, const Entry& e) {
  int used = NodeUsed(img);
  int len = e.Length();
  uint8_t* area = NodeArea(img);
  std::memmove(area + at + len, area + at, used - at);
  WriteEntry(img, at, e);
  SetNodeUsed(img, used + len);
}

void RemoveBytes(uint8_t* img, int at) {
  int used = NodeUsed(img);
  int len = EntryLength(img, at);
  uint8_t* area = NodeArea(img);
  std::memmove(area + at, area + at + len, used - at - len);
  SetNodeUsed(img, used - len);
}

void AppendBytes(uint8_t* img, const uint8_t* from, int n) {
  int used = NodeUsed(img);
  std::memmove(NodeArea(img) + used, from, n);
  SetNodeUsed(img, used + n);
}

// --- Searching ----------------------------------------------------------------

struct NodeSearchResult {
  bool equal;
  int prev;  // the last entry smaller than the key, -1 if none
  int off;   // the equal entry when equal, else prev
};

// Eight bytes at `p` with the byte first in memory as the lowest.
inline uint64_t LoadWord(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// The high bit of every 0 byte of `v`, exact up to the first 0 byte (the
// borrow may mark bytes above it, which are never looked at).
inline uint64_t ZeroBytes(uint64_t v) {
  return (v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL;
}

// The searched key, padded with 0 bytes so that it can be read eight bytes
// at a time up to its end; its first eight bytes ready in a register.
struct SearchKey {
  explicit SearchKey(const char* key) {
    std::strcpy(reinterpret_cast<char*>(bytes), key);
    first = LoadWord(bytes);
  }
  uint8_t bytes[kMaxKeyLength + 1 + 2 * kKeyWord] = {};
  uint64_t first;
};

// Compares the entry key at `e` with `key` (strcmp order, the 0 included),
// eight bytes at a time: keys of one node share long prefixes, and a byte
// loop pays a mispredicted branch where it stops. Returns < 0, 0 or > 0 and
// sets *length to the entry key's length when it is not greater. Reads up to
// seven bytes past the entry key's 0 byte: node images have room for them.
inline int CompareEntryKey(const uint8_t* e, const SearchKey& key, int* length) {
  int i = 0;
  uint64_t a = LoadWord(e);
  uint64_t b = key.first;
  uint64_t zero = ZeroBytes(a);
  uint64_t stop = (a ^ b) | zero;
  while (stop == 0) {  // eight equal bytes and neither key ends in them
    i += kKeyWord;
    a = LoadWord(e + i);
    b = LoadWord(key.bytes + i);
    zero = ZeroBytes(a);
    stop = (a ^ b) | zero;
  }
  // The first byte where the keys differ or the entry key ends.
  int shift = std::countr_zero(stop) & ~7;
  unsigned entry_byte = (a >> shift) & 0xff;
  unsigned key_byte = (b >> shift) & 0xff;
  if (entry_byte > key_byte) return 1;
  if (entry_byte == key_byte) {  // both keys end here
    *length = i + (shift >> 3);
    return 0;
  }
  // The entry is smaller: find where its key ends.
  while (zero == 0) {
    i += kKeyWord;
    zero = ZeroBytes(LoadWord(e + i));
  }
  *length = i + (std::countr_zero(zero) >> 3);
  return -1;
}

NodeSearchResult SearchNode(const uint8_t* img, const SearchKey& key) {
  const uint8_t* area = NodeArea(img);
  int used = NodeUsed(img);
  int prev = -1;
  for (int off = 0; off < used;) {
    int length;
    int order = CompareEntryKey(area + off + 8, key, &length);
    if (order == 0) return {true, prev, off};
    if (order > 0) break;
    prev = off;
    off += length + kEntryFixed;
  }
  return {false, prev, prev};
}

// The directory to search a node by halving: the root's (while it holds no
// change that is not yet written) and that of an inner node read in place.
// Leaves are scanned: they are many, and a scan is what their first read
// costs anyway. nullptr: scan the node.
const NodeDirectory* DirectoryFor(Slot& s, int level, int32_t pos, const InPlaceNode& n) {
  if (level == 0) {
    if (s.header_modified) return nullptr;
    if (!s.root_directory_valid) {
      s.root_directory.Build(s.header);
      s.root_directory_valid = true;
    }
    return &s.root_directory;
  }
  if (!n.mapped || level >= Height(s) - 1) return nullptr;
  return &Files().DirectoryOf(s.fd, pos, n.img);
}

// SearchNode by halving over the entries of a well-formed node in key order:
// the first entry not smaller than the key is the one the scan stops at.
NodeSearchResult SearchByDirectory(const uint8_t* img, const NodeDirectory& d,
                                   const SearchKey& key) {
  const uint8_t* area = NodeArea(img);
  int low = 0, high = d.count;
  bool equal = false;
  while (low < high) {
    int middle = (low + high) / 2;
    int length;
    int order = CompareEntryKey(area + d.offsets[middle] + 8, key, &length);
    if (order < 0) {
      low = middle + 1;
    } else {
      equal = order == 0;
      high = middle;
    }
  }
  // `equal` tells of the last entry that moved `high`, which is entry `low`.
  int prev = low == 0 ? -1 : d.offsets[low - 1];
  if (low < d.count && equal) return {true, prev, d.offsets[low]};
  return {false, prev, prev};
}

// SearchNodeEntry by halving, in the order of (key, record number falling).
NodeSearchResult SearchEntryByDirectory(const uint8_t* img, const NodeDirectory& d,
                                        const SearchKey& key, int32_t record) {
  const uint8_t* area = NodeArea(img);
  int low = 0, high = d.count;
  bool equal = false;
  while (low < high) {
    int middle = (low + high) / 2;
    int off = d.offsets[middle];
    int length;
    int order = CompareEntryKey(area + off + 8, key, &length);
    if (order == 0) {
      int32_t r = EntryRecord(img, off);
      order = r > record ? -1 : r < record ? 1 : 0;
    }
    if (order < 0) {
      low = middle + 1;
    } else {
      equal = order == 0;
      high = middle;
    }
  }
  int prev = low == 0 ? -1 : d.offsets[low - 1];
  if (low < d.count && equal) return {true, prev, d.offsets[low]};
  return {false, prev, prev};
}

// Descends from the root. Exact mode leaves the cursor on the first equal
// entry in key order when there is one; insertion mode ends in a leaf on the
// last entry smaller than the key. True when an equal entry was met; then the
// entry the cursor is left on is copied to `found` when it is given.
bool TreeSearch(Slot& s, const char* key, bool exact, Entry* found = nullptr) {
  const SearchKey padded(key);
  int level = 0;
  int32_t pos = 0;
  int candidate_level = -1;
  int candidate_off = -1;
  bool met = false;
  for (;;) {
    InPlaceNode n = VisitInPlace(s, level, pos);
    const uint8_t* img = n.img;
    s.level = level;
    s.path[level].pos = pos;
    const NodeDirectory* directory = DirectoryFor(s, level, pos, n);
    NodeSearchResult r =
        directory != nullptr ? SearchByDirectory(img, *directory, padded) : SearchNode(img, padded);
    int off = r.off;
    if (r.equal) {
      met = true;
      // The deepest equal entry is the one the cursor is left on.
      if (found != nullptr) ReadEntry(img, off, found);
      if (exact && !s.duplicates) {
        s.path[level].off = off;
        FaultCheck(pos);
        Files().Disarm();
        return true;
      }
      if (s.duplicates) {
        // Equal keys may also lie to the left: go on down left of this one.
        candidate_level = level;
        candidate_off = off;
        off = r.prev;
      }
    }
    s.path[level].off = off;
    int32_t child = off == -1 ? NodeLeftmost(img) : EntryChild(img, off);
    FaultCheck(pos);
    if (child == kNoBlock) break;
    ++level;
    pos = child;
  }
  Files().Disarm();
  if (exact && candidate_level >= 0) {
    s.level = candidate_level;
    s.path[candidate_level].off = candidate_off;
  }
  return met;
}

// SearchNode in the order of (key ascending, record number descending), the
// order equal keys take when their records are added with growing numbers:
// stops at the first entry that is not before (`key`, `record`) in it.
NodeSearchResult SearchNodeEntry(const uint8_t* img, const SearchKey& key, int32_t record) {
  const uint8_t* area = NodeArea(img);
  int used = NodeUsed(img);
  int prev = -1;
  for (int off = 0; off < used;) {
    int length;
    int order = CompareEntryKey(area + off + 8, key, &length);
    if (order > 0) break;
    if (order == 0) {
      int32_t r = EntryRecord(img, off);
      if (r == record) return {true, prev, off};
      if (r < record) break;
    }
    prev = off;
    off += length + kEntryFixed;
  }
  return {false, prev, prev};
}

// TreeSearch's exact mode in the order of SearchNodeEntry: one descent to the
// first entry with `key` and `record` where the equal keys stand in that
// order. False when the descent does not meet such an entry; else the entry
// is copied to `found`.
bool TreeSearchEntry(Slot& s, const char* key, int32_t record, Entry* found) {
  const SearchKey padded(key);
  int level = 0;
  int32_t pos = 0;
  int candidate_level = -1;
  int candidate_off = -1;
  for (;;) {
    InPlaceNode n = VisitInPlace(s, level, pos);
    const uint8_t* img = n.img;
    s.level = level;
    s.path[level].pos = pos;
    const NodeDirectory* directory = DirectoryFor(s, level, pos, n);
    NodeSearchResult r = directory != nullptr
                             ? SearchEntryByDirectory(img, *directory, padded, record)
                             : SearchNodeEntry(img, padded, record);
    int off = r.off;
    if (r.equal) {
      ReadEntry(img, off, found);
      // The same pair may stand again further left.
      candidate_level = level;
      candidate_off = off;
      off = r.prev;
    }
    s.path[level].off = off;
    int32_t child = off == -1 ? NodeLeftmost(img) : EntryChild(img, off);
    FaultCheck(pos);
    if (child == kNoBlock) break;
    ++level;
    pos = child;
  }
  Files().Disarm();
  if (candidate_level < 0) return false;
  s.level = candidate_level;
  s.path[candidate_level].off = candidate_off;
  return true;
}

// Moves the cursor to the next entry and copies it into the key record; false
// at the end, the cursor then standing after the last entry.
bool StepNext(Slot& s) {
  int level = s.level;
  Node n = Visit(s, level, s.path[level].pos);
  int off = s.path[level].off;
  int32_t child = off == -1                ? NodeLeftmost(n.img)
                  : off >= NodeUsed(n.img) ? kNoBlock
                                           : EntryChild(n.img, off);
  while (child != kNoBlock) {
    ++level;
    n = Visit(s, level, child);
    s.path[level] = {child, -1};
    child = NodeLeftmost(n.img);
  }
  s.path[level].off = Following(n.img, s.path[level].off);
  while (s.path[level].off >= NodeUsed(n.img)) {
    if (level == 0) {
      s.level = 0;
      return false;
    }
    --level;
    n = Visit(s, level, s.path[level].pos);
    s.path[level].off = Following(n.img, s.path[level].off);
  }
  s.level = level;
  ReadEntry(n.img, s.path[level].off, &s.key_record);
  return true;
}

// Moves the cursor to the previous entry; false at the beginning, the cursor
// then standing before the first entry.
bool StepPrev(Slot& s) {
  int level = s.level;
  Node n = Visit(s, level, s.path[level].pos);
  // A cursor already before the first entry has nothing to descend into:
  // otherwise a second IdxPrev at the beginning would land inside the tree.
  bool at_start = s.path[level].off == -1;
  int off = Preceding(n.img, s.path[level].off);
  s.path[level].off = off;
  int32_t child = at_start ? kNoBlock : off == -1 ? NodeLeftmost(n.img) : EntryChild(n.img, off);
  while (child != kNoBlock) {
    ++level;
    n = Visit(s, level, child);
    int last = LastEntry(n.img);
    s.path[level] = {child, last};
    child = last == -1 ? NodeLeftmost(n.img) : EntryChild(n.img, last);
  }
  while (s.path[level].off == -1) {
    if (level == 0) {
      s.level = 0;
      return false;
    }
    --level;
    n = Visit(s, level, s.path[level].pos);
  }
  s.level = level;
  ReadEntry(n.img, s.path[level].off, &s.key_record);
  return true;
}

// The search of IdxDelete: the first entry with `key` and, with duplicates
// on, `record`. The cursor stands on it and the key record holds it.
bool FindEntry(Slot& s, const char* key, int32_t record) {
  if (!TreeSearch(s, key, true, &s.key_record)) return false;
  if (!s.duplicates) return true;
  while (s.key_record.record != record) {
    if (!StepNext(s) || std::strcmp(s.key_record.key, key) != 0) return false;
  }
  return true;
}

// --- Blocks -------------------------------------------------------------------

// A block for a new node: the head of the free list, else the end of the file.
int32_t AllocateBlock(Slot& s) {
  int32_t head = FreeHead(s);
  if (head != kNoBlock) {
    if (!ValidBlockPosition(head, s.file_size)) IdxFatal(kReadError, static_cast<long>(head));
    uint8_t start[kAreaOffset];
    ReadBlock(s.fd, head, start, kAreaOffset);
    int32_t next = GetLong(start);
    if (GetLong(start + 6) != kFreeMark ||
        (next != kNoBlock && !ValidBlockPosition(next, s.file_size))) {
      IdxFatal(kReadError, static_cast<long>(head));
    }
    SetFreeHead(s, next);
    return head;
  }
  // Blocks stay on the 1024-byte grid even when the file ends in a fragment.
  int64_t end =
      s.file_size <= kHeaderSize
          ? kHeaderSize
          : kHeaderSize + (s.file_size - kHeaderSize + kNodeSize - 1) / kNodeSize * kNodeSize;
  if (end + kNodeSize > INT32_MAX) IdxFatal(kWriteError, static_cast<long>(end));
  s.file_size = end + kNodeSize;
  return static_cast<int32_t>(end);
}

// Pushes the node of buffer `b` on the free list, writes it and empties the
// buffer.
void FreeNode(Slot& s, int b) {
  uint8_t* img = Pool().Image(b);
  int32_t pos = NodeOwnPosition(img);
  PutLong(img, FreeHead(s));
  PutLong(img + 6, kFreeMark);
  WriteBlock(s.fd, pos, img, kNodeSize);
  // A free block is no node: it must be checked again if a damaged file
  // ever leads back to it.
  Files().Drop(s.fd, pos, kNodeSize);
  Pool().Drop(b);
  SetFreeHead(s, pos);
}

// Puts `image` (bytes 4 on) into a new block, writes it at once, returns its
// position.
int32_t WriteNewNode(Slot& s, const uint8_t* image) {
  int32_t pos = AllocateBlock(s);
  int b = Pool().Take(s.fd, pos);
  uint8_t* img = Pool().Image(b);
  std::memcpy(img + 4, image + 4, kNodeSize - 4);
  WriteBlock(s.fd, pos, img, kNodeSize);
  return pos;
}

void Flush(Slot& s) {
  if (s.header_modified) {
    s.header_modified = false;
    s.root_directory_valid = false;
    WriteBlock(s.fd, 0, s.header, kHeaderSize);
  }
  Pool().FlushFile(s.fd);
}

// --- Insertion ----------------------------------------------------------------

// Splits the full node of `level` (the one visited last) for entry `e` due at
// offset `at`; returns the entry to promote, its child the new node.
Entry SplitNode(Slot& s, int level, int at, const Entry& e) {
  Node n = Visit(s, level, s.path[level].pos);
  uint8_t* old = n.img;
  int used = NodeUsed(old);
  int threshold = used / 2 + 4;
  int middle = 0;
  while (middle + EntryLength(old, middle) < threshold) middle += EntryLength(old, middle);
  int middle_length = EntryLength(old, middle);

  Entry promoted;
  int from;  // first byte that moves to the new node
  bool e_promoted = middle == at;
  if (e_promoted) {
    promoted = e;
    from = middle;
  } else {
    ReadEntry(old, middle, &promoted);
    from = middle + middle_length;
  }
  uint8_t fresh[kNodeSize] = {};
  SetNodeLeftmost(fresh, promoted.child);
  SetNodeUsed(fresh, 0);
  AppendBytes(fresh, NodeArea(old) + from, used - from);
  SetNodeUsed(old, middle);
  if (!e_promoted) {
    if (at < middle) {
      InsertBytes(old, at, e);
    } else {
      InsertBytes(fresh, at - middle - middle_length, e);
    }
  }
  promoted.child = WriteNewNode(s, fresh);
  return promoted;
}

// The root was split: its remaining content moves to a new block and the root
// starts over with that block on the left of `promoted`.
void NewRoot(Slot& s, const Entry& promoted) {
  // The cursor path has room for eight levels; callers check before adding.
  if (Height(s) >= kMaxHeight) IdxFatal(kWriteError, 0);
  int32_t pos = WriteNewNode(s, s.header);
  SetNodeUsed(s.header, 0);
  SetNodeLeftmost(s.header, pos);
  InsertBytes(s.header, 0, promoted);
  SetHeight(s, Height(s) + 1);
  s.header_modified = true;
  for (int i = Height(s) - 1; i >= 1; --i) s.path[i] = s.path[i - 1];
  s.path[1].pos = pos;
  s.path[0] = {0, -1};
  ++s.level;
}

// Inserts `e` at offset `at` of the node of `level`, splitting upward along
// the path as needed. True when a node was split.
bool InsertAt(Slot& s, int level, int at, Entry e) {
  bool split = false;
  for (;;) {
    Node n = Visit(s, level, s.path[level].pos);
    MarkModified(s, n);
    if (NodeUsed(n.img) + e.Length() <= kAreaCapacity) {
      InsertBytes(n.img, at, e);
      return split;
    }
    Entry promoted = SplitNode(s, level, at, e);
    split = true;
    if (level == 0) {
      NewRoot(s, promoted);
      return true;
    }
    --level;
    Node parent = Visit(s, level, s.path[level].pos);
    at = Following(parent.img, s.path[level].off);
    e = promoted;
  }
}

// False when growing the node of `level` by `need` bytes could split every
// node up to the root of a tree that already has the greatest height.
bool RoomToGrow(Slot& s, int level, int need) {
  if (Height(s) < kMaxHeight) return true;
  for (int l = level; l >= 0; --l) {
    Node n = Visit(s, l, s.path[l].pos);
    if (NodeUsed(n.img) + (l == level ? need : kMaxEntryLength) <= kAreaCapacity) return true;
  }
  return false;
}

// --- Deletion -----------------------------------------------------------------

// Replaces the parent's separator at `sep_off` of `level` by `e`.
void ReplaceSeparator(Slot& s, int level, int sep_off, const Entry& e) {
  Node p = Visit(s, level, s.path[level].pos);
  RemoveBytes(p.img, sep_off);
  MarkModified(s, p);
  InsertAt(s, level, sep_off, e);
}

// Merges or borrows upward from the node of `level` while it is under-filled.
// Merges `right` into `left`, its sibling before it: the parent's separator at
// `sep_off` (carrying right's leftmost child) comes down between them, the
// right node goes to the free list and the separator leaves the parent.
void MergeSiblings(Slot& s, int up, int sep_off, const Entry& sep, Node left, Node right) {
  InsertBytes(left.img, NodeUsed(left.img), sep);
  AppendBytes(left.img, NodeArea(right.img), NodeUsed(right.img));
  MarkModified(s, left);
  FreeNode(s, right.buffer);
  Node p = Visit(s, up, s.path[up].pos);
  RemoveBytes(p.img, sep_off);
  MarkModified(s, p);
}

void Rebalance(Slot& s, int level) {
  while (level > 0) {
    Node n = Visit(s, level, s.path[level].pos);
    int node_used = NodeUsed(n.img);
    if (node_used >= kMinFill) return;
    int up = level - 1;
    Node p = Visit(s, up, s.path[up].pos);
    int parent_off = s.path[up].off;
    int sep_off = Following(p.img, parent_off);
    Entry sep;
    if (sep_off < NodeUsed(p.img)) {
      // Work with the right sibling, the separator's child.
      ReadEntry(p.img, sep_off, &sep);
      int32_t right_pos = sep.child;
      n = Visit(s, level, s.path[level].pos);
      Node r = Visit(s, level, right_pos);
      int right_used = NodeUsed(r.img);
      int sep_length = sep.Length();
      sep.child = NodeLeftmost(r.img);
      if (node_used + right_used + sep_length < kAreaCapacity) {
        MergeSiblings(s, up, sep_off, sep, n, r);
        level = up;
        continue;
      }
      if (right_used > node_used + sep_length) {
        InsertBytes(n.img, node_used, sep);
        MarkModified(s, n);
        Entry first;
        ReadEntry(r.img, 0, &first);
        RemoveBytes(r.img, 0);
        SetNodeLeftmost(r.img, first.child);
        MarkModified(s, r);
        first.child = right_pos;
        ReplaceSeparator(s, up, sep_off, first);
      }
      return;
    }
    // The node is its parent's last child: work with the left sibling.
    if (parent_off == -1) return;
    ReadEntry(p.img, parent_off, &sep);
    int before = Preceding(p.img, parent_off);
    int32_t left_pos = before == -1 ? NodeLeftmost(p.img) : EntryChild(p.img, before);
    n = Visit(s, level, s.path[level].pos);
    Node l = Visit(s, level, left_pos);
    int left_used = NodeUsed(l.img);
    int sep_length = sep.Length();
    sep.child = NodeLeftmost(n.img);
    if (left_used + node_used + sep_length < kAreaCapacity) {
      MergeSiblings(s, up, parent_off, sep, l, n);
      level = up;
      continue;
    }
    if (left_used > node_used + sep_length) {
      InsertBytes(n.img, 0, sep);
      int last = LastEntry(l.img);
      Entry moved;
      ReadEntry(l.img, last, &moved);
      SetNodeUsed(l.img, last);
      MarkModified(s, l);
      SetNodeLeftmost(n.img, moved.child);
      MarkModified(s, n);
      moved.child = s.path[level].pos;
      ReplaceSeparator(s, up, parent_off, moved);
    }
    return;
  }
}

// An empty root with a child gives way to that child: the tree loses a level.
void CollapseRoot(Slot& s) {
  if (NodeUsed(s.header) != 0 || NodeLeftmost(s.header) == kNoBlock) return;
  Node child = Visit(s, 1, NodeLeftmost(s.header));
  std::memcpy(s.header, child.img, kNodeSize);
  SetHeight(s, Height(s) - 1);
  s.header_modified = true;
  FreeNode(s, child.buffer);
}

// After a split moved things, finds the path to the leaf copy of `succ` again:
// it is the first entry of the leaf at `leaf_pos`.
void LocateLeafCopy(Slot& s, const Entry& succ, int32_t leaf_pos) {
  bool ok = TreeSearch(s, succ.key, true);
  while (ok && !(s.level > 0 && s.path[s.level].pos == leaf_pos && s.path[s.level].off == 0)) {
    ok = StepNext(s) && std::strcmp(s.key_record.key, succ.key) == 0;
  }
  if (!ok) IdxFatal(kReadError, static_cast<long>(leaf_pos));
}

void OpenFailed() { IdxFatal(kOpenCloseError, 0); }

void StartSlot(Slot& s, int fd, int duplicates) {
  s.fd = fd;
  Files().DropFile(fd);  // whatever it held belonged to another file
  s.duplicates = duplicates != 0;
  s.header_modified = false;
  s.root_directory_valid = false;
  s.level = 0;
  s.path[0] = {0, -1};
  s.key_record = Entry();
  BufferPool::Get();  // the pool comes into being with the first open
}

}  // namespace

int IdxCreate(const char* file_name, int duplicates, int slot) {
  if (slot < 0 || slot >= kSlots || file_name == nullptr) return -1;
  if (g_slots[slot].fd >= 0) IdxClose(slot);
  g_slots[slot].name = file_name;
  SetIdxFatalFile(&g_slots[slot].name);
  std::string path = platform::NameForWrite(file_name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) OpenFailed();
  Files().Truncated(fd);
  Slot& s = g_slots[slot];
  StartSlot(s, fd, duplicates);
  std::memset(s.header, 0, sizeof s.header);
  SetNodeUsed(s.header, 0);
  SetNodeLeftmost(s.header, kNoBlock);
  PutLong(s.header + kFreeHeadOffset, kNoBlock);
  SetHeight(s, 1);
  WriteBlock(fd, 0, s.header, kHeaderSize);
  s.file_size = kHeaderSize;
  return 1;
}

int IdxOpen(const char* file_name, int duplicates, int slot) {
  if (slot < 0 || slot >= kSlots || file_name == nullptr) return -1;
  if (g_slots[slot].fd >= 0) IdxClose(slot);
  g_slots[slot].name = file_name;
  SetIdxFatalFile(&g_slots[slot].name);
  std::optional<std::string> path = platform::FindFile(file_name);
  if (!path) OpenFailed();
  int fd = open(path->c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) OpenFailed();
  Slot& s = g_slots[slot];
  StartSlot(s, fd, duplicates);
  struct stat st;
  if (fstat(fd, &st) != 0) IdxFatal(kReadError, 0);
  s.file_size = st.st_size;
  ReadBlock(fd, 0, s.header, kHeaderSize);
  int height = Height(s);
  int32_t head = FreeHead(s);
  std::string why;
  if (height < 1 || height > kMaxHeight || !NodeWellFormed(s.header, height == 1, &why) ||
      (head != kNoBlock && !ValidBlockPosition(head, s.file_size))) {
    IdxFatal(kReadError, 0);
  }
  return 1;
}

int IdxClose(int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr) return -1;
  Flush(*s);
  Pool().DropFile(s->fd);
  Files().DropFile(s->fd);
  int fd = s->fd;
  s->fd = -1;
  if (close(fd) != 0) IdxFatal(kWriteError, 0);
  return 1;
}

int32_t IdxFind(const char* key, int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr || !KeyFits(key)) return -1;
  LoadKey(&s->key_record, key);
  if (!TreeSearch(*s, key, true, &s->key_record)) return -1;
  return s->key_record.record;
}

int32_t IdxSeek(const char* key, int32_t record, int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr || !KeyFits(key)) return -1;
  LoadKey(&s->key_record, key);
  if (record != -1) s->key_record.record = record;
  // Not found: the first greater entry, or the end.
  if (!TreeSearch(*s, key, true, &s->key_record)) StepNext(*s);
  return s->key_record.record;
}

int IdxAdd(const char* key, int32_t record, int slot) {
  Slot* s = OpenSlot(slot);
  // -1 is "no record" and is never stored.
  if (s == nullptr || !KeyFits(key) || key[0] == '\0' || record == -1) return -1;
  LoadKey(&s->key_record, key);
  s->key_record.record = record;
  s->key_record.child = kNoBlock;
  if (TreeSearch(*s, key, false) && !s->duplicates) return -1;
  Entry e = s->key_record;
  int level = s->level;
  Node leaf = Visit(*s, level, s->path[level].pos);
  int at = Following(leaf.img, s->path[level].off);
  if (!RoomToGrow(*s, level, e.Length())) return -1;
  if (InsertAt(*s, level, at, e)) TreeSearch(*s, key, false);
  Flush(*s);
  return 1;
}

int IdxDelete(const char* key, int32_t record, int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr || !KeyFits(key)) return -1;
  LoadKey(&s->key_record, key);
  s->key_record.record = record;
  if (!FindEntry(*s, key, record)) return -1;
  int level = s->level;
  int off = s->path[level].off;
  Node n = Visit(*s, level, s->path[level].pos);
  Entry doomed;
  ReadEntry(n.img, off, &doomed);
  if (doomed.child != kNoBlock) {
    // An inner entry gives way to its in-order successor, the first entry of
    // the leftmost leaf of its child; that leaf copy is then removed.
    int leaf = level;
    int32_t pos = doomed.child;
    Node m = n;
    while (pos != kNoBlock) {
      ++leaf;
      m = Visit(*s, leaf, pos);
      s->path[leaf] = {pos, -1};
      pos = NodeLeftmost(m.img);
    }
    int32_t leaf_pos = s->path[leaf].pos;
    if (NodeUsed(m.img) == 0) IdxFatal(kReadError, static_cast<long>(leaf_pos));
    Entry succ;
    ReadEntry(m.img, 0, &succ);
    if (!RoomToGrow(*s, level, succ.Length() - doomed.Length())) return -1;
    n = Visit(*s, level, s->path[level].pos);
    RemoveBytes(n.img, off);
    MarkModified(*s, n);
    Entry replacement = succ;
    replacement.child = doomed.child;
    if (InsertAt(*s, level, off, replacement)) {
      LocateLeafCopy(*s, succ, leaf_pos);
    } else {
      s->path[level].off = off;
      s->path[leaf].off = 0;
      s->level = leaf;
    }
    level = s->level;
    off = s->path[level].off;
  }
  Node leaf = Visit(*s, level, s->path[level].pos);
  RemoveBytes(leaf.img, off);
  MarkModified(*s, leaf);
  Rebalance(*s, level);
  CollapseRoot(*s);
  TreeSearch(*s, key, false);
  Flush(*s);
  return 1;
}

int32_t IdxFirst(int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr) return -1;
  s->level = 0;
  s->path[0] = {0, -1};
  return StepNext(*s) ? s->key_record.record : -1;
}

int32_t IdxLast(int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr) return -1;
  int level = 0;
  Node n = Visit(*s, 0, 0);
  s->path[0].pos = 0;
  for (;;) {
    int last = LastEntry(n.img);
    int32_t child = last == -1 ? NodeLeftmost(n.img) : EntryChild(n.img, last);
    if (child == kNoBlock) {
      s->path[level].off = NodeUsed(n.img);
      break;
    }
    s->path[level].off = last;
    ++level;
    n = Visit(*s, level, child);
    s->path[level].pos = child;
  }
  s->level = level;
  return StepPrev(*s) ? s->key_record.record : -1;
}

int32_t IdxNext(int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr) return -1;
  return StepNext(*s) ? s->key_record.record : -1;
}

int32_t IdxPrev(int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr) return -1;
  return StepPrev(*s) ? s->key_record.record : -1;
}

void IdxSetKey(const char* key, int32_t record, int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr || !KeyFits(key)) return;
  LoadKey(&s->key_record, key);
  s->key_record.record = record;
}

int32_t IdxFindEntry(const char* key, int32_t record, int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr || !KeyFits(key)) return -1;
  LoadKey(&s->key_record, key);
  s->key_record.record = record;
  return FindEntry(*s, key, record) ? s->key_record.record : -1;
}

int32_t IdxFindExact(const char* key, int32_t record, int slot) {
  Slot* s = OpenSlot(slot);
  if (s == nullptr || !KeyFits(key)) return -1;
  LoadKey(&s->key_record, key);
  s->key_record.record = record;
  if (s->duplicates && TreeSearchEntry(*s, key, record, &s->key_record)) {
    return s->key_record.record;
  }
  // Not met by the descent: absent, or its equal keys are in another order.
  return FindEntry(*s, key, record) ? s->key_record.record : -1;
}

const char* IdxCurrentKey(int slot) {
  Slot* s = OpenSlot(slot);
  return s == nullptr ? "" : s->key_record.key;
}

int32_t IdxCurrentRecord(int slot) {
  Slot* s = OpenSlot(slot);
  return s == nullptr ? -1 : s->key_record.record;
}

void IdxAbandonAll() {
  for (Slot& s : g_slots) {
    if (s.fd >= 0) {
      Files().DropFile(s.fd);
      close(s.fd);
    }
    s.fd = -1;
  }
  Pool().DropAll();
}

}  // namespace kesto::index
