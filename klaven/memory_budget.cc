#include "klaven/memory_budget.h"

#include <algorithm>

#include "klaven/run_format.h"

namespace kesto::klaven {

size_t RunBytes(size_t free_bytes, size_t rec_len) {
  const size_t keep = rec_len + 4098;
  return free_bytes > keep ? (free_bytes - keep) / kSortItemBytes * kSortItemBytes : 0;
}

size_t RecordsPerRunOf(size_t line_bytes, size_t rec_len, size_t free_bytes) {
  const size_t bytes = RunBytes(free_bytes, rec_len);
  // The k-th record is taken while (k - 1) * line_bytes + rec_len + 1 +
  // k * kSortItemBytes <= bytes (RunHasRoom before each read).
  if (bytes + line_bytes < rec_len + 1) return 0;
  return (bytes + line_bytes - rec_len - 1) / (line_bytes + kSortItemBytes);
}

size_t MergeShare(size_t memory, size_t rec_len, size_t runs) {
  size_t overhead = 14 * runs;
  size_t share = memory > overhead ? (memory - overhead) / (runs + 1) : 0;
  share = std::min(share, kMaxMergeShare);
  // So many runs that a share would not hold a record: give each the least
  // a run's reader needs rather than fail (the merge then uses more than the
  // budget).
  return std::max(share, RunReader::BytesFor(rec_len));
}

}  // namespace kesto::klaven
