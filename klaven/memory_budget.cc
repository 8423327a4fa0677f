#include "klaven/memory_budget.h"

#include <algorithm>

namespace kesto::klaven {

size_t RecordsPerRun(size_t free_bytes, size_t rec_len) {
  if (free_bytes <= 4096) return 0;
  size_t n = (free_bytes - 4096) / (rec_len + 16);
  return std::min(n, kMaxRecordsPerRun);
}

size_t MergeShare(size_t records_per_run, size_t rec_len, size_t runs) {
  size_t memory = records_per_run * (rec_len + 6);
  size_t overhead = 14 * runs;
  size_t share = memory > overhead ? (memory - overhead) / (runs + 1) : 0;
  share = std::min(share, kMaxMergeShare);
  // So many runs that a share would not hold a record: give each the room of
  // one record rather than fail (the merge then uses more than the budget).
  return std::max(share, rec_len + 3);
}

}  // namespace kesto::klaven
