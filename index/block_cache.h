#ifndef KESTO_INDEX_BLOCK_CACHE_H_
#define KESTO_INDEX_BLOCK_CACHE_H_

// A read cache of node images below the buffer pool. The pool's eight buffers
// are too few to keep even the upper levels of a big tree, so without it most
// operations would read their path again from the file. Every write goes to
// the file first and then updates the cache, so the file always holds what
// the cache does: the write-through contract is the file's, not the cache's.
//
// Only whole nodes at node positions are cached. The cache is two-way set
// associative, keyed by descriptor and position; a file's entries are dropped
// when it is opened, created or closed, since descriptor numbers are reused.

#include <cstdint>
#include <memory>

namespace kesto::index {

class BlockCache {
 public:
  static BlockCache& Get();

  // Copies the cached node at `pos` of `fd` (its first `size` bytes) into
  // `data`; false when it is not cached.
  bool Read(int fd, int64_t pos, uint8_t* data, int size);
  // Records what was just written to the file at `pos`: a whole node is kept,
  // any other write drops the cached nodes it overlaps.
  void Written(int fd, int64_t pos, const uint8_t* data, int size);
  // Keeps a whole node read from the file and found well formed, so that a
  // node from the cache needs no check of its entries again.
  void Loaded(int fd, int64_t pos, const uint8_t* data, int size);
  // Drops the cached nodes that bytes [pos, pos + size) of `fd` touch.
  void Drop(int fd, int64_t pos, int size);
  void DropFile(int fd);

 private:
  static constexpr int kSets = 8192;  // 2 ways: 16 MB of node images at most
  struct Line {
    int fd = -1;
    int64_t pos = -1;
    uint8_t* image = nullptr;
  };
  struct Set {
    Line way[2];
    int older = 0;  // the way to replace next
  };

  BlockCache();
  static bool IsNodePosition(int64_t pos);
  Set& SetOf(int fd, int64_t pos);
  void Store(int fd, int64_t pos, const uint8_t* data);
  void Forget(int fd, int64_t pos);

  std::unique_ptr<Set[]> sets_;
  // Node images are allocated as lines are first used, so a small log costs
  // only the nodes it reads.
  std::unique_ptr<std::unique_ptr<uint8_t[]>[]> images_;
};

}  // namespace kesto::index

#endif  // KESTO_INDEX_BLOCK_CACHE_H_
