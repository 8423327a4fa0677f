#ifndef KESTO_INDEX_INDEX_BUILDER_H_
#define KESTO_INDEX_INDEX_BUILDER_H_

// A new index file built from all its pairs at once, for the rebuilds that
// put hundreds of thousands of keys into a work file nobody reads until it is
// complete (the maintenance run's SCRATCH.IDX and QSL.IDX, the large import's
// log index).
//
// The pairs are taken in the order they would have been added one by one and
// sorted as the engine orders them: by key (strcmp), the latest added first
// among equal keys; with duplicates off only the first added of equal keys
// stays, as a second IdxAdd would be refused. The tree is then written
// bottom-up: the leaves left to right, densely filled, then each inner level,
// the root last into the header. Its entries in key order are those that one
// IdxAdd per pair would leave, but its shape is not: nodes are fuller, and
// the last nodes of a level share their entries so that none but the root
// holds under half a node where that can be helped. The engine reads and
// changes such a tree like any other (index_format.h's rules all hold).

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::index {

class IndexBuilder {
 public:
  // `duplicates` as IdxCreate's.
  explicit IndexBuilder(bool duplicates);

  // Takes the pair; false, taking nothing, for a pair IdxAdd can never take:
  // an empty key, one longer than 99 bytes or holding a 0 byte, record -1.
  // An equal key with duplicates off is taken and dropped when the file is
  // written.
  bool Add(std::string_view key, int32_t record);

  // Takes all pairs of `later` (same duplicates setting) as if they were
  // added after this one's, for pairs made in parts on several threads.
  void Append(IndexBuilder&& later);

  // Pairs taken so far.
  size_t size() const { return count_; }

  // Sorts the pairs on up to `threads` threads and writes the whole file to
  // `path` (created or emptied), fsynced unless `sync` is false (a work file
  // that lives only within one run). False with *error set when the tree
  // would need more than 8 levels or a write fails (the system's reason);
  // the caller removes the incomplete file. The pairs are used up.
  bool WriteFile(const std::string& path, std::string* error, bool sync = true, int threads = 4);

 private:
  // A pair as it is sorted: the key's first sixteen bytes big-endian (zeros
  // after its end, so that the numbers order as the keys do), the adding
  // order as the tie-break (reversed with duplicates on: latest first), the
  // record. The bytes past sixteen, rare in the programs' keys, are kept
  // aside by adding order.
  struct Item {
    uint64_t head;
    uint64_t next;
    uint32_t order;
    int32_t record;
  };
  struct Level;

  uint32_t SequenceOf(const Item& item) const;
  Item Shifted(Item item, uint32_t shift) const;
  const char* Tail(const Item& item) const;
  bool Less(const Item& a, const Item& b) const;
  bool SameKey(const Item& a, const Item& b) const;
  int KeyLength(const Item& item) const;
  int CopyKey(const Item& item, char* out) const;
  void Sort(int threads);
  void DropLaterEquals();
  std::vector<Level> Levels(const std::vector<uint8_t>& lengths) const;
  void FillNode(const std::vector<Level>& levels, const std::vector<int64_t>& first_block,
                size_t level, size_t node, uint8_t* image) const;

  bool duplicates_;
  // The pairs in adding order, in parts as they were added or appended: a
  // part's items carry their order within it, `shift` more in the whole.
  struct Part {
    std::vector<Item> items;
    uint32_t shift = 0;
  };
  std::vector<Part> parts_;
  size_t count_ = 0;
  // The pairs in key order once sorted: in placed_.
  static void* LargeAlloc(size_t bytes);
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<Item, Free> placed_;
  Item* sorted_ = nullptr;
  size_t sorted_count_ = 0;
  // Keys longer than sixteen bytes: their adding sequence number (ascending)
  // and where the rest of the key (with its 0 byte) starts in tails_.
  std::vector<uint32_t> long_sequence_;
  std::vector<uint32_t> long_offset_;
  std::string tails_;
};

}  // namespace kesto::index

#endif  // KESTO_INDEX_INDEX_BUILDER_H_
