#ifndef KESTO_KLAVEN_RUN_MERGER_H_
#define KESTO_KLAVEN_RUN_MERGER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "klaven/byte_writer.h"
#include "klaven/key_fields.h"
#include "klaven/sort_item.h"

namespace kesto::klaven {

// A sorted run in the intermediate file: its bytes [start, end) and records.
struct RunInfo {
  uint64_t start;
  uint64_t end;
  uint64_t count;
};

// How many leading key bytes the merge's tournament compares as numbers
// before the full comparison: 16, or 24 where records often share their
// first 16 (each tie costs a mispredicted jump, the longer numbers a little
// on every match).
enum class MergeKeys { kShort, kLong };

// Merges the runs of the intermediate file `fd` into `out`: repeatedly the
// smallest current record by `keys` goes out, equal records going out from
// the lower-numbered run first. A tournament (loser) tree finds it in
// log2(runs) comparisons. Each run reads through a buffer of `share` bytes;
// `buffers`, when given, holds them (runs.size() * share + kCopySlack
// bytes), else the merge allocates them. `last`, when given, is one more
// run, after those of the file, whose records are still in memory.
// Returns the number of records written.
uint64_t MergeRuns(int fd, const std::vector<RunInfo>& runs, size_t rec_len,
                   const KeyComparer& keys, size_t share, ByteWriter& out, MergeKeys width,
                   uint8_t* buffers = nullptr, const MemoryRun* last = nullptr);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_RUN_MERGER_H_
