#ifndef KESTO_INDEX_BLOCK_IO_H_
#define KESTO_INDEX_BLOCK_IO_H_

// Whole-block reads and writes of an index file: writes with pwrite, reads
// from the file's mapping (mapped_files.h) or else with pread. A short
// transfer or an error is the library's fatal read or write report, with the
// block's position as the number.

#include <cstdint>

namespace kesto::index {

// How many block reads and writes the library has made (for benchmarks).
struct IoCounters {
  long reads = 0;         // pread calls
  long writes = 0;        // pwrite calls
  long mapped_reads = 0;  // reads served from the mapping
};
IoCounters& IoStats();

// True when the bytes are a node already known to be well formed
// (MappedFiles::Loaded); false when they still need the check.
bool ReadBlock(int fd, int64_t pos, uint8_t* data, int size);
void WriteBlock(int fd, int64_t pos, const uint8_t* data, int size);

}  // namespace kesto::index

#endif  // KESTO_INDEX_BLOCK_IO_H_
