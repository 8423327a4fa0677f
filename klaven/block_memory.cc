#include "klaven/block_memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace kesto::klaven {
namespace {

// The huge page size of x86-64 and of arm64 with 4 KiB pages; where pages
// are otherwise, the advice below is merely not taken.
constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

BlockMemory::BlockMemory(size_t bytes) {
  // Whole huge pages from a huge page boundary: a block of a few megabytes
  // would otherwise leave its ends on small pages.
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  bytes_ = static_cast<uint8_t*>(std::aligned_alloc(kHugePage, rounded == 0 ? kHugePage : rounded));
  if (bytes_ != nullptr)
    madvise(bytes_, rounded, MADV_HUGEPAGE);  // advice only: errors do not matter
}

void BlockMemory::Free() {
  std::free(bytes_);
  bytes_ = nullptr;
}

}  // namespace kesto::klaven
