/*
 * Builds a B-tree in memory and writes it out as one index file. Add walks from node 0, the root,
 * down to a leaf and notes its way in path_; a full node is split and its middle entry carried
 * back up that path, and the tree gains a level when the root itself splits. The node images
 * already have the file's form, so WriteFile copies them out as they are. The count, offset and
 * head arrays beside an image must be kept in step with it.
 */
#include "index/bulk_index.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/files/file_replacement.h"

namespace kesto::index {

BulkIndex::NodeArena::~NodeArena() {
  for (Node* chunk : chunks_) std::free(chunk);
}

// Adds a chunk when the last one is full and never moves the earlier ones, so references to nodes
// stay good while others are added. Split and GrowRoot hold such references across NewNode.
BulkIndex::Node& BulkIndex::NodeArena::emplace_back() {
  if (size_ == chunks_.size() * kPerChunk) {
    constexpr size_t kHugePage = size_t{2} << 20;
    void* chunk = std::aligned_alloc(kHugePage, kChunkBytes);
    if (chunk == nullptr) throw std::bad_alloc();
    madvise(chunk, kChunkBytes, MADV_HUGEPAGE);  // a hint; without it all still works
    chunks_.push_back(static_cast<Node*>(chunk));
  }
  Node* slot = &chunks_[size_ / kPerChunk][size_ % kPerChunk];
  ++size_;
  return *new (slot) Node();
}

const char* BulkIndex::Node::Key(int i) const {
  return reinterpret_cast<const char*>(image + kAreaOffset + offset[i] + 8);
}

void BulkIndex::Node::Reindex() {
  int used = NodeUsed(image);
  count = 0;
  for (int off = 0; off < used; off += EntryLength(image, off)) {
    offset[count] = static_cast<uint16_t>(off);
    head[count] = Head(Key(count));
    ++count;
  }
  // One offset more than there are entries: the end of the last, which Split and InsertEntry read.
  offset[count] = static_cast<uint16_t>(used);
}

// The key's bytes up to eight, big-endian, zeros after its 0 byte.
uint64_t BulkIndex::Head(const char* key) {
  uint64_t h = 0;
  int i = 0;
  for (; i < 8 && key[i] != '\0'; ++i) h = h << 8 | static_cast<uint8_t>(key[i]);
  // Integer order now equals byte order: "AB" gives 0x4142 after the loop and 0x4142000000000000
  // here. The key must not be empty, as that would shift by 64 bits; Add refuses empty keys.
  return h << (8 * (8 - i));
}

BulkIndex::BulkIndex(bool duplicates) : duplicates_(duplicates) {
  Node& root = nodes_.emplace_back();
  SetNodeUsed(root.image, 0);
  SetNodeLeftmost(root.image, kNoBlock);
}

int64_t BulkIndex::FileSize() const {
  return kHeaderSize + static_cast<int64_t>(nodes_.size() - 1) * kNodeSize;
}

int BulkIndex::CountSmaller(const Node& n, const char* key, uint64_t head, bool* equal) {
  // Keys shorter than eight bytes are wholly in their head.
  const bool short_key = (head & 0xff) == 0;
  auto compare = [&](int i) {
    if (n.head[i] != head) return n.head[i] < head ? -1 : 1;
    // Equal heads without a final 0 mean that both keys have at least eight bytes, so reading on
    // from byte 8 stays inside them.
    return short_key ? 0 : std::strcmp(n.Key(i) + 8, key + 8);
  };
  int lo = 0;
  int hi = n.count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (compare(mid) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  *equal = lo < n.count && compare(lo) == 0;
  return lo;
}

void BulkIndex::InsertEntry(Node& n, int index, const Entry& e) {
  int used = n.Used();
  int at = n.offset[index];
  int len = e.Length();
  uint8_t* area = NodeArea(n.image);
  std::memmove(area + at + len, area + at, used - at);
  WriteEntry(n.image, at, e);
  SetNodeUsed(n.image, used + len);
  // Runs down from the end offset, so nothing is overwritten before it is moved: offsets 0 20 40
  // with 12 bytes put in at index 1 become 0 20 32 52.
  for (int i = n.count; i >= index; --i) n.offset[i + 1] = static_cast<uint16_t>(n.offset[i] + len);
  n.offset[index] = static_cast<uint16_t>(at);
  std::memmove(n.head + index + 1, n.head + index, (n.count - index) * sizeof n.head[0]);
  n.head[index] = Head(e.key);
  ++n.count;
}

// The first four bytes hold the node's own position and so are not copied. The caller must run
// Reindex on the new node before its entries are searched.
int BulkIndex::NewNode(const uint8_t* image) {
  Node& n = nodes_.emplace_back();
  int id = static_cast<int>(nodes_.size()) - 1;
  std::memcpy(n.image + 4, image + 4, kNodeSize - 4);
  PutLong(n.image, Position(id));
  return id;
}

// The engine's SplitNode: the entry that ends at or past half the used bytes
// (plus four) moves up, or the new entry itself when it is due there.
Entry BulkIndex::Split(int level, int index, const Entry& e) {
  Node& old = nodes_[path_[level].node];
  int used = old.Used();
  int threshold = used / 2 + 4;
  // With 1000 bytes used the threshold is 504; if entries end at 480 and 510, the second (mi = 1)
  // is the middle.
  int mi = 0;
  while (old.offset[mi + 1] < threshold) ++mi;
  int middle = old.offset[mi];
  bool e_promoted = mi == index;

  Entry promoted;
  int from;
  if (e_promoted) {
    promoted = e;
    from = middle;
  } else {
    ReadEntry(old.image, middle, &promoted);
    from = old.offset[mi + 1];
  }
  uint8_t fresh[kNodeSize] = {};
  // The subtree below the promoted entry has keys between it and the next one, so it becomes the
  // right node's leftmost child. The entry itself is pointed at the right node at the end.
  SetNodeLeftmost(fresh, promoted.child);
  SetNodeUsed(fresh, used - from);
  std::memmove(NodeArea(fresh), NodeArea(old.image) + from, used - from);
  SetNodeUsed(old.image, middle);
  old.count = mi;

  int id = NewNode(fresh);
  Node& right = nodes_[id];
  right.Reindex();
  if (!e_promoted) {
    if (index < mi) {
      InsertEntry(old, index, e);
    } else {
      InsertEntry(right, index - mi - 1, e);
    }
  }
  promoted.child = Position(id);
  return promoted;
}

// The engine's NewRoot: the root's content moves to a new block that becomes
// the leftmost child of a root holding only `promoted`.
void BulkIndex::GrowRoot(const Entry& promoted) {
  // Node 0 stays the root, because Add starts there and WriteFile puts it first. Its content must
  // be copied out before it is cleared.
  Node& root = nodes_[0];
  int id = NewNode(root.image);
  nodes_[id].Reindex();
  SetNodeUsed(root.image, 0);
  SetNodeLeftmost(root.image, Position(id));
  root.count = 0;
  root.offset[0] = 0;
  InsertEntry(root, 0, promoted);
  ++height_;
}

// At full height an add may go ahead if some node on the path can absorb it. Above the leaf the
// promoted entry's length is not known yet, so the longest is assumed. Add asks before changing
// anything, so a refusal leaves the tree as it was.
bool BulkIndex::RoomToGrow(int level, int need) const {
  if (height_ < kMaxHeight) return true;
  for (int l = level; l >= 0; --l) {
    const Node& n = nodes_[path_[l].node];
    if (n.Used() + (l == level ? need : kMaxEntryLength) <= kAreaCapacity) return true;
  }
  return false;
}

int BulkIndex::Add(std::string_view key, int32_t record) {
  if (key.empty() || key.size() > static_cast<size_t>(kMaxKeyLength) || record == -1 ||
      key.find('\0') != std::string_view::npos) {
    return -1;
  }
  Entry e;
  std::memcpy(e.key, key.data(), key.size());
  e.key[key.size()] = '\0';
  e.record = record;
  e.child = kNoBlock;

  // Down to the leaf, always left of equal keys: the latest added comes first.
  const uint64_t head = Head(e.key);
  int level = 0;
  int node = 0;
  for (;;) {
    const Node& n = nodes_[node];
    bool equal = false;
    int smaller = CountSmaller(n, e.key, head, &equal);
    // Inner nodes hold entries of their own, so equality is tested at each level, not just in the
    // leaf.
    if (equal && !duplicates_) return -1;
    // The index is that of the entry whose child is followed, or -1 for the leftmost child; a new
    // entry goes in right behind it.
    path_[level] = {node, smaller - 1};
    // A leaf's children are all -1: no need to read the entry's.
    if (NodeLeftmost(n.image) == kNoBlock) break;
    int32_t child = smaller == 0 ? NodeLeftmost(n.image) : EntryChild(n.image, n.offset[smaller - 1]);
    ++level;
    node = NodeAt(child);
  }
  if (!RoomToGrow(level, e.Length())) return -1;

  int index = path_[level].index + 1;
  for (;;) {
    Node& n = nodes_[path_[level].node];
    if (n.Used() + e.Length() <= kAreaCapacity) {
      InsertEntry(n, index, e);
      return 1;
    }
    Entry promoted = Split(level, index, e);
    if (level == 0) {
      GrowRoot(promoted);
      return 1;
    }
    --level;
    index = path_[level].index + 1;
    e = promoted;
  }
}

bool BulkIndex::WriteFile(const std::string& path, std::string* error, bool sync) const {
  platform::WorkFile file(path);
  file.Append(nodes_[0].image, kNodeSize);
  uint8_t tail[kHeaderSize - kNodeSize];
  PutLong(tail, kNoBlock);
  PutShort(tail + 4, static_cast<int16_t>(height_));
  file.Append(tail, sizeof tail);
  // Parents refer to node i by Position(i), so the nodes must follow the header in index order and
  // without gaps.
  for (size_t i = 1; file.ok() && i < nodes_.size(); ++i) file.Append(nodes_[i].image, kNodeSize);
  if (!file.Finish(sync)) {
    *error = std::strerror(file.error().error);
    return false;
  }
  return true;
}

}  // namespace kesto::index
