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
// Sorts a[0..n) of at most kRadixSmallBucket items by their keys alone
// (equal keys keep their order): each item's place is the number of items
// that go before it, counted without a jump, and the items are moved there
// through `spare`. For a few dozen items cheaper than a comparison sort,
// whose jumps on random keys are mispredicted half the time.
template <typename T>
void RankSortByKey(T* a, std::size_t n, bool descending, T* spare) {
  const std::uint64_t flip = descending ? ~std::uint64_t{0} : 0;
  std::uint64_t keys[kRadixSmallBucket];
  for (std::size_t i = 0; i < n; ++i) keys[i] = a[i].key ^ flip;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t k = keys[i];
    std::size_t place = 0;
    for (std::size_t j = 0; j < i; ++j) place += keys[j] <= k;
    for (std::size_t j = i + 1; j < n; ++j) place += keys[j] < k;
    spare[place] = a[i];
  }
  for (std::size_t i = 0; i < n; ++i) a[i] = spare[i];
}

template <typename T, typename Cmp, typename NextKey>
void FinishGroup(T* a, std::size_t n, bool descending, Cmp& cmp, NextKey& next_key,
                 std::size_t word);

// Finishes a small bucket whose keys hold word `word`: sorted on the keys
// alone, then each group of equal keys goes on with its next word, so long
// shared beginnings cost a word load each rather than a full comparison at
// every step; `cmp` settles only what no key word can. The largest group is
// taken on in the loop, the others (each at most half the items) by
// recursion, so the stack stays shallow however many words are shared.
template <typename T, typename Cmp, typename NextKey>
void SortSmallBucket(T* a, std::size_t n, bool descending, Cmp& cmp, NextKey& next_key,
                     std::size_t word) {
  T spare[kRadixSmallBucket];
  for (;;) {
    RankSortByKey(a, n, descending, spare);
    std::size_t largest = 0, largest_n = 0;
    for (std::size_t i = 0; i < n;) {
      std::size_t j = i + 1;
      while (j < n && a[j].key == a[i].key) ++j;
      if (j - i > largest_n) {
        if (largest_n > 1) FinishGroup(a + largest, largest_n, descending, cmp, next_key, word);
        largest = i;
        largest_n = j - i;
      } else if (j - i > 1) {
        FinishGroup(a + i, j - i, descending, cmp, next_key, word);
      }
      i = j;
    }
    if (largest_n < 2) return;
    a += largest;
    n = largest_n;
    if (!next_key(a, n, word + 1)) {
      QuickSort(a, n, [&](const T& x, const T& y) { return cmp(x, y, word); });
      return;
    }
    ++word;
  }
}

// A group of a small bucket whose keys (word `word`) are all equal.
template <typename T, typename Cmp, typename NextKey>
void FinishGroup(T* a, std::size_t n, bool descending, Cmp& cmp, NextKey& next_key,
                 std::size_t word) {
  if (next_key(a, n, word + 1)) {
    SortSmallBucket(a, n, descending, cmp, next_key, word + 1);
  } else {
    QuickSort(a, n, [&](const T& x, const T& y) { return cmp(x, y, word); });
  }
}

// The first byte (0 = most significant) in which the keys of a[0..n)
// differ; 8 when they are all equal.
template <typename T>
int FirstDifferingByte(const T* a, std::size_t n) {
  const std::uint64_t first = a[0].key;
  std::uint64_t diff = 0;
  for (std::size_t i = 1; i < n; ++i) diff |= a[i].key ^ first;
  return diff == 0 ? 8 : __builtin_clzll(diff) / 8;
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
    // Bytes that all the items share are skipped at once: counting them
    // would add every item to one counter, each add waiting for the last.
    const int first_diff = FirstDifferingByte(a, n);
    if (first_diff > byte) {
      byte = first_diff;
      continue;
    }
    std::size_t count[256] = {};
    for (std::size_t i = 0; i < n; ++i) ++count[KeyByte(a[i].key, byte) ^ flip];
    // The bytes that occur, in order: the loops below visit only those,
    // which for text keys are a few dozen of the 256.
    unsigned char present[256];
    int kinds = 0;
    std::size_t next[256], end[256];
    std::size_t at = 0;
    for (int b = 0; b < 256; ++b) {
      if (count[b] == 0) continue;
      present[kinds++] = static_cast<unsigned char>(b);
      next[b] = at;
      at += count[b];
      end[b] = at;
    }
    // Each item is swapped straight into its bucket (American flag sort).
    // Four places of a bucket at a time: the four swaps do not wait for one
    // another, where a chain of single swaps waits for each item's load.
    // Each swap settles the item it moves; the ones coming back are looked
    // at again.
    using std::swap;
    for (int i = 0; i < kinds; ++i) {
      const unsigned b = present[i];
      while (end[b] - next[b] >= 4) {
        T* p = a + next[b];
        const unsigned k0 = KeyByte(p[0].key, byte) ^ flip;
        const unsigned k1 = KeyByte(p[1].key, byte) ^ flip;
        const unsigned k2 = KeyByte(p[2].key, byte) ^ flip;
        const unsigned k3 = KeyByte(p[3].key, byte) ^ flip;
        swap(p[0], a[next[k0]++]);
        swap(p[1], a[next[k1]++]);
        swap(p[2], a[next[k2]++]);
        swap(p[3], a[next[k3]++]);
      }
      while (next[b] < end[b]) {
        T item = a[next[b]];
        unsigned kb = KeyByte(item.key, byte) ^ flip;
        while (kb != b) {
          T displaced = a[next[kb]];
          a[next[kb]++] = item;
          item = displaced;
          kb = KeyByte(item.key, byte) ^ flip;
        }
        a[next[b]++] = item;
      }
    }
    // The largest bucket goes on in this loop, the others (each at most half
    // the items) by recursion: the stack stays within log2(n) levels.
    unsigned largest = present[0];
    for (int i = 1; i < kinds; ++i) {
      if (count[present[i]] > count[largest]) largest = present[i];
    }
    std::size_t start = 0, largest_start = 0;
    for (int i = 0; i < kinds; ++i) {
      const unsigned b = present[i];
      if (b == largest) {
        largest_start = start;
      } else if (count[b] > 1) {
        RadixSortByKey(a + start, count[b], descending, cmp, next_key, byte + 1, word);
      }
      start += count[b];
    }
    if (count[largest] < 2) return;
    a += largest_start;
    n = count[largest];
    ++byte;
  }
}

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_RADIX_SORT_H_
