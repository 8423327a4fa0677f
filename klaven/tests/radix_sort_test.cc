#include "klaven/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "klaven/key_fields.h"

namespace kesto::klaven {
namespace {

struct Item {
  std::uint64_t key;
  const std::string* text;
};

// Sorts `lines` as the run sort does (first key word, then words on demand,
// ties by the comparer) and checks the order against the comparer alone.
void ExpectSortedLikeTheComparer(const std::vector<std::string>& lines, const KeyComparer& keys) {
  auto view = [](const std::string* s) { return reinterpret_cast<const uint8_t*>(s->data()); };
  std::vector<Item> items;
  for (const std::string& l : lines) items.push_back({keys.KeyWord(view(&l), l.size(), 0), &l});
  const int sign = keys.first_sign();
  auto cmp = [&](const Item& x, const Item& y, std::size_t word) {
    if (x.key != y.key) return x.key < y.key ? -sign : sign;
    return keys.CompareAfterKnownEqual(view(x.text), x.text->size(), view(y.text), y.text->size(),
                                       8 * (word + 1));
  };
  auto next_key = [&](Item* a, std::size_t n, std::size_t word) {
    if (word >= keys.KeyWords()) return false;
    for (std::size_t i = 0; i < n; ++i) a[i].key = keys.KeyWord(view(a[i].text), a[i].text->size(), word);
    return true;
  };
  RadixSortByKey(items.data(), items.size(), sign < 0, cmp, next_key);
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::string& a = *items[i - 1].text;
    const std::string& b = *items[i].text;
    ASSERT_LE(keys.CompareFull(view(&a), a.size(), view(&b), b.size()), 0)
        << "out of order at " << i << ": \"" << a << "\" before \"" << b << "\"";
  }
}

// Lines that share long beginnings (several key words), differ in case, end
// early or hold zero bytes: what the key words alone cannot order.
std::vector<std::string> HardLines(unsigned seed) {
  std::mt19937 rng(seed);
  const std::string stems[] = {"", "W1AW W1AW W1AW W1AW ", "aaaaaaaaaaaaaaaaaaaaaaaa", "AaAaAaAa",
                               std::string("ab\0cd", 5)};
  std::vector<std::string> lines;
  for (int i = 0; i < 5000; ++i) {
    std::string l = stems[rng() % 5];
    const std::size_t tail = rng() % 12;
    for (std::size_t k = 0; k < tail; ++k) l += "aAb\0z"[rng() % 5];
    lines.push_back(l + "\n");
  }
  return lines;
}

TEST(RadixSortTest, OrdersLikeTheComparerForEveryKindOfField) {
  struct Case {
    const char* what;
    std::vector<KeyField> fields;
  };
  const Case cases[] = {
      {"whole line", {{0, 258, false, false}}},
      {"descending", {{0, 258, true, false}}},
      {"case ignored", {{0, 258, false, true}}},
      {"descending, case ignored, then a second field", {{0, 30, true, true}, {3, 5, false, false}}},
      {"field from column 4, 10 long", {{3, 10, false, false}}},
  };
  const std::vector<std::string> lines = HardLines(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSortedLikeTheComparer(lines, KeyComparer(c.fields));
  }
}

// Lines that each end one byte after the other: every byte and every word
// splits one line off a bucket, thousands of times. The stack must not grow
// with that depth.
TEST(RadixSortTest, LinesThatSplitOneAtATimeKeepTheStackShallow) {
  std::vector<std::string> lines;
  for (int len = 0; len < 3000; ++len) lines.push_back(std::string(len, 'x') + "\n");
  std::shuffle(lines.begin(), lines.end(), std::mt19937(5));
  ExpectSortedLikeTheComparer(lines, KeyComparer({{0, 4000, false, false}}));
  ExpectSortedLikeTheComparer(lines, KeyComparer({{0, 4000, true, false}}));
}

}  // namespace
}  // namespace kesto::klaven
