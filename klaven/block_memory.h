#ifndef KESTO_KLAVEN_BLOCK_MEMORY_H_
#define KESTO_KLAVEN_BLOCK_MEMORY_H_

#include <cstddef>
#include <cstdint>

namespace kesto::klaven {

// The memory of a run's block, whose records and sort items the sort visits
// in no order. It lies on huge pages where the system gives them (asked
// for, not required): with small pages nearly every visit to a megabytes
// large block missed the processor's cache of page addresses, a tenth of a
// large sort's time.
class BlockMemory {
 public:
  // get() is nullptr when the memory cannot be had.
  explicit BlockMemory(size_t bytes);
  ~BlockMemory() { Free(); }
  BlockMemory(const BlockMemory&) = delete;
  BlockMemory& operator=(const BlockMemory&) = delete;

  uint8_t* get() const { return bytes_; }
  // Gives the memory back before the end of the block's life.
  void Free();

 private:
  uint8_t* bytes_ = nullptr;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_BLOCK_MEMORY_H_
