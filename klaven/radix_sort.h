#ifndef KESTO_KLAVEN_RADIX_SORT_H_
#define KESTO_KLAVEN_RADIX_SORT_H_

#include <cstddef>
#include <cstdint>

#include "klaven/quick_sort.h"

namespace kesto::klaven {

// Buckets of at most this many items are finished by the comparison sort.
inline constexpr std::size_t kRadixSmallBucket = 64;

// Byte `k` (0 = most significant) of an item's 8-byte key.
inline unsigned KeyByte(std::uint64_t key, int k) {
  return static_cast<unsigned>((key >> (56 - 8 * k)) & 0xff);
}

// Sorts a[0..n) of items that carry a big-endian `key` (eight bytes of
// their sort key, as a number) in the order of `cmp(x, y, word)` (<0, 0,
// >0; the keys hold word `word` of the sort key, the earlier words being
// equal), which must order unequal keys by the key alone (reversed when
// `descending`). An
// in-place most-significant-byte radix sort on the key bytes. Items that
// share all eight bytes get their next eight through `next_key(a, n, word)`
// (false: there are none, for example the key field ends) and are sorted on
// by those; a bucket that is small, or has no further key bytes, is
// finished by QuickSort with `cmp`, which settles what the keys cannot.
// Finishes a small bucket whose keys hold word `word`: a comparison sort on
// the keys alone, then each group of equal keys goes on with its next word,
// so long shared beginnings cost a word load each rather than a full
// comparison at every step; `cmp` settles only what no key word can.
template <typename T, typename Cmp, typename NextKey>
void SortSmallBucket(T* a, std::size_t n, bool descending, Cmp& cmp, NextKey& next_key,
                     std::size_t word) {
  if (descending) {
    QuickSort(a, n, [](const T& x, const T& y) { return x.key == y.key ? 0 : (x.key < y.key ? 1 : -1); });
  } else {
    QuickSort(a, n, [](const T& x, const T& y) { return x.key == y.key ? 0 : (x.key < y.key ? -1 : 1); });
  }
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && a[j].key == a[i].key) ++j;
    if (j - i > 1) {
      if (next_key(a + i, j - i, word + 1)) {
        SortSmallBucket(a + i, j - i, descending, cmp, next_key, word + 1);
      } else {
        QuickSort(a + i, j - i, [&](const T& x, const T& y) { return cmp(x, y, word); });
      }
    }
    i = j;
  }
}

template <typename T, typename Cmp, typename NextKey>
void RadixSortByKey(T* a, std::size_t n, bool descending, Cmp cmp, NextKey next_key,
                    int byte = 0, std::size_t word = 0) {
  const unsigned flip = descending ? 0xff : 0;
  for (;;) {
    // `cmp(x, y, word)`: the key holds word `word`, the earlier ones equal.
    auto finish = [&] { QuickSort(a, n, [&](const T& x, const T& y) { return cmp(x, y, word); }); };
    if (n <= kRadixSmallBucket) {
      if (byte == 8) {
        if (!next_key(a, n, word + 1)) {
          finish();
          return;
        }
        ++word;
      }
      SortSmallBucket(a, n, descending, cmp, next_key, word);
      return;
    }
    if (byte == 8) {
      if (!next_key(a, n, word + 1)) {
        finish();
        return;
      }
      ++word;
      byte = 0;
    }
    std::size_t count[256] = {};
    for (std::size_t i = 0; i < n; ++i) ++count[KeyByte(a[i].key, byte) ^ flip];
    // All in one bucket: go on with the next byte without moving anything.
    unsigned only = KeyByte(a[0].key, byte) ^ flip;
    if (count[only] == n) {
      ++byte;
      continue;
    }
    std::size_t next[256], end[256];
    std::size_t at = 0;
    for (int b = 0; b < 256; ++b) {
      next[b] = at;
      at += count[b];
      end[b] = at;
    }
    // Each item is swapped straight into its bucket (American flag sort).
    for (int b = 0; b < 256; ++b) {
      while (next[b] < end[b]) {
        T item = a[next[b]];
        unsigned kb = KeyByte(item.key, byte) ^ flip;
        while (kb != static_cast<unsigned>(b)) {
          T displaced = a[next[kb]];
          a[next[kb]++] = item;
          item = displaced;
          kb = KeyByte(item.key, byte) ^ flip;
        }
        a[next[b]++] = item;
      }
    }
    std::size_t start = 0;
    for (int b = 0; b < 256; ++b) {
      if (count[b] > 1)
        RadixSortByKey(a + start, count[b], descending, cmp, next_key, byte + 1, word);
      start += count[b];
    }
    return;
  }
}

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_RADIX_SORT_H_
