/*
 * Checks QuickSort against std::sort on int arrays, from the empty array up to 100000 elements, in
 * random order and in regular shapes.
 */
#include "klaven/quick_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kesto::klaven {
namespace {

// Compares instead of subtracting, because the large random values span the whole int range and a
// difference could overflow.
int IntCmp(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

void ExpectSorts(std::vector<int> v) {
  std::vector<int> expected = v;
  std::sort(expected.begin(), expected.end());
  QuickSort(v.data(), v.size(), IntCmp);
  EXPECT_EQ(v, expected) << "n = " << v.size();
}

TEST(QuickSortTest, RandomInputsOfEverySmallSize) {
  std::mt19937 rng(7);
  for (size_t n = 0; n <= 40; ++n) {
    // With 2 or 5 distinct values, larger arrays are full of duplicates.
    for (int values : {2, 5, 1000}) {
      std::vector<int> v(n);
      for (int& x : v) x = static_cast<int>(rng() % values);
      ExpectSorts(v);
    }
  }
}

TEST(QuickSortTest, LargeAndAdversarialShapes) {
  const size_t n = 100000;
  std::mt19937 rng(11);
  std::vector<int> random(n), sorted(n), reversed(n), equal(n, 4), organ(n);
  for (size_t i = 0; i < n; ++i) {
    random[i] = static_cast<int>(rng());
    sorted[i] = static_cast<int>(i);
    reversed[i] = static_cast<int>(n - i);
    // Rises to the middle, then falls again.
    organ[i] = static_cast<int>(i < n / 2 ? i : n - i);
  }
  for (const auto& v : {random, sorted, reversed, equal, organ}) ExpectSorts(v);
}

}  // namespace
}  // namespace kesto::klaven
