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

// Most records one run may hold.
inline constexpr size_t kMaxRecordsPerRun = 16383;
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

// Buffer of a reader of records of up to `rec_len` characters: a stream
// buffer, or more if one record with its CR LF (and room to add a missing
// line end) would not fit.
inline size_t ReaderBufferSize(size_t rec_len) {
  return rec_len + 3 > kStreamBuffer ? rec_len + 3 : kStreamBuffer;
}

// Records per run from the free memory: (free - 4096) / (rec_len + 16), at
// most kMaxRecordsPerRun; 0 when not even one record fits.
size_t RecordsPerRun(size_t free_bytes, size_t rec_len);

// Bytes of one merge share for `runs` runs, given N records per run: the
// batch memory N x (rec_len + 6) less 14 bytes per run, split into runs + 1
// shares, each at most kMaxMergeShare. Never less than one record's room.
// A run's share is its read buffer, refilled with as many whole records as
// fit: at least share / (rec_len + 16) of them, the B of the design, since
// records are kept at their own length. The output goes through a stream
// buffer instead of the last share.
size_t MergeShare(size_t records_per_run, size_t rec_len, size_t runs);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_MEMORY_BUDGET_H_
