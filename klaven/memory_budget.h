#ifndef KESTO_KLAVEN_MEMORY_BUDGET_H_
#define KESTO_KLAVEN_MEMORY_BUDGET_H_

#include <cstddef>
#include <cstdint>

namespace kesto::klaven {

// The memory the sort may use for records. It stands for the free heap
// memory of the original design: the input buffer, the sort array, the
// record buffers of a run and the merge buffers are taken from it, so the
// program's use stays within it whatever the input size. The stream buffers
// below come on top of it.
inline constexpr size_t kMemoryBudget = size_t{8} << 20;  // 8 MiB

// Largest memory share of one run's buffer in the merge.
inline constexpr size_t kMaxMergeShare = 65535;
// Buffer size of the program's own streams (input, output, work files).
inline constexpr size_t kStreamBuffer = size_t{256} << 10;

// Keeps count of what has been taken from kMemoryBudget.
class MemoryBudget {
 public:
  explicit MemoryBudget(size_t total = kMemoryBudget) : free_(total) {}

  // Takes `bytes` if they are still free; false (and nothing taken) if not.
  bool Take(size_t bytes) {
    if (bytes > free_) return false;
    free_ -= bytes;
    return true;
  }
  void Give(size_t bytes) { free_ += bytes; }
  size_t free() const { return free_; }

 private:
  size_t free_;
};

// Bytes past the end of a record buffer that short copies and line scans
// may read (and, in a writer's buffer, write) in whole blocks: every buffer
// records are copied from, scanned in or copied into has them.
inline constexpr size_t kCopySlack = 16;

// Buffer of a reader of records of up to `rec_len` characters: a stream
// buffer, or more if one record with its CR LF (and room to add a missing
// line end) would not fit.
inline size_t ReaderBufferSize(size_t rec_len) {
  return rec_len + 3 > kStreamBuffer ? rec_len + 3 : kStreamBuffer;
}

// Bytes of the sort item of one record in a run (eight key bytes, offset and
// length).
inline constexpr size_t kSortItemBytes = 16;

// The block that one run's records and sort items share: the free memory
// less rec_len + 4098 bytes kept free, in whole sort items; 0 when that
// leaves nothing.
size_t RunBytes(size_t free_bytes, size_t rec_len);

// Whether a run block of `bytes` has room for `items` sort items and, after
// `used` bytes of records, one more record of the longest length (text, LF).
inline bool RunHasRoom(size_t bytes, size_t used, size_t items, size_t rec_len) {
  return used + rec_len + 1 + items * kSortItemBytes <= bytes;
}

// How many records of `line_bytes` bytes each (text and LF) one run holds
// when the sort starts with `free_bytes` of the budget free. With
// line_bytes = rec_len + 1: the records a run holds whatever their length.
size_t RecordsPerRunOf(size_t line_bytes, size_t rec_len, size_t free_bytes = kMemoryBudget);

// Bytes of one merge share for `runs` runs, given the `memory` a run had:
// that memory less 14 bytes per run, split into runs + 1 shares, each at
// most kMaxMergeShare. Never less than one record's room.
// A run's share is its read buffer, refilled with as many whole records as
// fit: at least share / (rec_len + 16) of them, the B of the design, since
// records are kept at their own length. The output goes through a stream
// buffer instead of the last share.
size_t MergeShare(size_t records_per_run, size_t rec_len, size_t runs);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_MEMORY_BUDGET_H_
