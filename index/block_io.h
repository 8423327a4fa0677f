#ifndef KESTO_INDEX_BLOCK_IO_H_
#define KESTO_INDEX_BLOCK_IO_H_

// Whole-block reads and writes of an index file with pread/pwrite. A short
// transfer or an error is the library's fatal read or write report, with the
// block's position as the number.

#include <cstdint>

namespace kesto::index {

// How many block reads and writes the library has made (for benchmarks).
struct IoCounters {
  long reads = 0;
  long writes = 0;
};
IoCounters& IoStats();

void ReadBlock(int fd, int64_t pos, uint8_t* data, int size);
void WriteBlock(int fd, int64_t pos, const uint8_t* data, int size);

}  // namespace kesto::index

#endif  // KESTO_INDEX_BLOCK_IO_H_
