#ifndef KESTO_INDEX_BULK_INDEX_H_
#define KESTO_INDEX_BULK_INDEX_H_

// A new index file built in memory and written whole at the end, for the
// rebuilds that add hundreds of thousands of keys to a work file nobody reads
// until it is complete (the maintenance run's SCRATCH.IDX and QSL.IDX).
//
// The tree is grown by the engine's own insertion rules (idx.cc: the same
// descent, the same split point, the same order of new blocks), so the file
// holds exactly the bytes that IdxCreate and one IdxAdd per key would have
// written, only without a write per key. Nothing is read back; the layout is
// that of index_format.h.

#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

#include "index/index_format.h"

namespace kesto::index {

class BulkIndex {
 public:
  // An empty index as IdxCreate leaves it; `duplicates` as IdxCreate's.
  explicit BulkIndex(bool duplicates);

  // Adds the pair as IdxAdd would: 1, or -1 when refused (an empty or too
  // long key, record number -1, an equal key with duplicates off, or a tree
  // that cannot grow).
  int Add(std::string_view key, int32_t record);

  int64_t FileSize() const;
  int height() const { return height_; }

  // Writes the whole file to `path` (created or emptied) and fsyncs it (a
  // work file that lives only within one run, such as a report's, may skip
  // the fsync with `sync` false). False with *error set (the system's reason)
  // when any write fails; the file is then incomplete and the caller removes
  // it.
  bool WriteFile(const std::string& path, std::string* error, bool sync = true) const;

 private:
  static constexpr int kMaxEntries = kAreaCapacity / (kEntryFixed + 1) + 2;
  // One node: its image as the file holds it, the offsets of its entries
  // (offset[count] is `used`) so that the descent can search by halving, and
  // the first eight bytes of each key as a number that orders as the bytes
  // do, so that most comparisons touch neither the image nor strcmp.
  struct Node {
    uint8_t image[kNodeSize] = {};
    uint16_t offset[kMaxEntries] = {};
    uint64_t head[kMaxEntries] = {};
    int count = 0;

    int Used() const { return offset[count]; }
    const char* Key(int i) const;
    void Reindex();
  };
  struct Step {
    int node;  // 0 the root, k the block k - 1
    int index; // the entry whose child leads down, or -1 for the leftmost
  };

  static int32_t Position(int node) { return kHeaderSize + (node - 1) * kNodeSize; }
  static int NodeAt(int32_t pos) { return (pos - kHeaderSize) / kNodeSize + 1; }
  // Number of entries of `n` whose key is smaller than `key`; *equal when the
  // next one equals it.
  static int CountSmaller(const Node& n, const char* key, uint64_t head, bool* equal);
  static uint64_t Head(const char* key);
  static void InsertEntry(Node& n, int index, const Entry& e);
  int NewNode(const uint8_t* image);
  Entry Split(int level, int index, const Entry& e);
  void GrowRoot(const Entry& promoted);
  bool RoomToGrow(int level, int need) const;

  // The nodes in large chunks that ask for huge pages: random inserts into a
  // tree of a hundred megabytes miss the TLB on nearly every leaf otherwise.
  // A node's address never changes.
  class NodeArena {
   public:
    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    Node& emplace_back();
    Node& operator[](size_t i) { return chunks_[i / kPerChunk][i % kPerChunk]; }
    const Node& operator[](size_t i) const { return chunks_[i / kPerChunk][i % kPerChunk]; }
    size_t size() const { return size_; }

   private:
    static constexpr size_t kChunkBytes = size_t{16} << 20;
    static constexpr size_t kPerChunk = kChunkBytes / sizeof(Node);
    std::vector<Node*> chunks_;
    size_t size_ = 0;
  };

  bool duplicates_;
  int height_ = 1;
  NodeArena nodes_;  // nodes_[0] is the root
  Step path_[kMaxHeight];
};

}  // namespace kesto::index

#endif  // KESTO_INDEX_BULK_INDEX_H_
