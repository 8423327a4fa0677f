#ifndef KESTO_KLAVEN_QUICK_SORT_H_
#define KESTO_KLAVEN_QUICK_SORT_H_

#include <cstddef>
#include <utility>

namespace kesto::klaven {

// Partitions of at most this many elements are finished by insertion sort.
inline constexpr std::ptrdiff_t kInsertionSortLimit = 8;

// Sorts a[0..n) with `cmp(x, y)` returning <0, 0 or >0. Unstable quicksort:
// the middle element is swapped to the front, the front, second and last
// elements are ordered so that their median stands at the front as pivot
// (and the other two serve as sentinels), small partitions are finished by
// insertion sort, and the larger partition waits on an explicit stack while
// the smaller one is processed, so the stack stays within log2(n) entries.
template <typename T, typename Cmp>
void QuickSort(T* a, std::size_t n, Cmp cmp) {
  using std::swap;
  struct Range {
    std::ptrdiff_t lo, hi;  // inclusive
  };
  Range stack[64];
  int top = 0;
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(n) - 1;
  for (;;) {
    if (hi - lo + 1 <= kInsertionSortLimit) {
      for (std::ptrdiff_t k = lo + 1; k <= hi; ++k) {
        T t = a[k];
        std::ptrdiff_t m = k;
        while (m > lo && cmp(a[m - 1], t) > 0) {
          a[m] = a[m - 1];
          --m;
        }
        a[m] = t;
      }
      if (top == 0) return;
      --top;
      lo = stack[top].lo;
      hi = stack[top].hi;
      continue;
    }
    std::ptrdiff_t mid = lo + (hi - lo + 1) / 2;
    swap(a[lo], a[mid]);
    // Afterwards a[lo + 1] <= a[lo] <= a[hi].
    if (cmp(a[lo + 1], a[hi]) > 0) swap(a[lo + 1], a[hi]);
    if (cmp(a[lo], a[hi]) > 0) swap(a[lo], a[hi]);
    if (cmp(a[lo + 1], a[lo]) > 0) swap(a[lo + 1], a[lo]);
    const T pivot = a[lo];
    std::ptrdiff_t i = lo + 1;
    std::ptrdiff_t j = hi;
    for (;;) {
      do ++i;
      while (cmp(a[i], pivot) < 0);
      do --j;
      while (cmp(a[j], pivot) > 0);
      if (i >= j) break;
      swap(a[i], a[j]);
    }
    swap(a[lo], a[j]);
    // Left part [lo, j - 1], right part [j + 1, hi].
    if (j - lo > hi - j) {
      stack[top++] = Range{lo, j - 1};
      lo = j + 1;
    } else {
      stack[top++] = Range{j + 1, hi};
      hi = j - 1;
    }
  }
}

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_QUICK_SORT_H_
