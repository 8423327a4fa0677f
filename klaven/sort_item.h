#ifndef KESTO_KLAVEN_SORT_ITEM_H_
#define KESTO_KLAVEN_SORT_ITEM_H_

#include <cstddef>
#include <cstdint>

namespace kesto::klaven {

inline constexpr uint32_t kCrLfBit = 0x80000000u;

// A record of a run in memory: where its view lies in the run's block, and
// the first eight bytes of its first key field (as KeyComparer::Prefix gives
// them) for quick comparisons and the radix sort.
struct SortItem {
  uint64_t key;
  uint32_t offset;
  uint32_t len_and_crlf;  // view length; top bit: the line ended with CR LF

  size_t len() const { return len_and_crlf & ~kCrLfBit; }
  bool crlf() const { return (len_and_crlf & kCrLfBit) != 0; }
};

// A sorted run that stays in its block for the merge: the views of its
// records lie at `base` + offset, in the order of `items`.
struct MemoryRun {
  const uint8_t* base;
  const SortItem* items;
  size_t count;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_SORT_ITEM_H_
