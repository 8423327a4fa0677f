/*
 * Checks that an index built in memory by BulkIndex is the same, byte for byte, as one made by
 * adding the same pairs through the engine. The fixture feeds each pair to both, compares the
 * result of every addition, then compares the two files. Random, sorted, reversed and empty inputs
 * go through that comparison; refusals and failed writes are tested on BulkIndex alone.
 */
#include "index/bulk_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "index/tests/index_test_util.h"

namespace kesto::index {
namespace {

struct Pair {
  std::string key;
  int32_t record;
};

// Keys of 1 to `max_length` characters from a small alphabet, so that equal
// keys come up often; record numbers from 1.
std::vector<Pair> RandomPairs(int count, int max_length, unsigned seed) {
  // The generator is seeded from the argument, so a failing case comes up again with the same
  // pairs on the next run.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> length(1, max_length);
  std::uniform_int_distribution<int> letter(0, 5);
  std::vector<Pair> pairs;
  for (int i = 0; i < count; ++i) {
    std::string key;
    int n = length(rng);
    // Indexes 0 to 5 reach the six characters of the literal but not its closing 0 byte, which
    // would cut the key short in the `c_str()` call to IdxAdd.
    for (int j = 0; j < n; ++j) key += static_cast<char>("!#AKWz"[letter(rng)]);
    pairs.push_back({key, i + 1});
  }
  return pairs;
}

class BulkIndexTest : public testing::IndexTest {
 protected:
  // Builds the same pairs once through the engine and once in memory; the
  // results of every addition and the file bytes must be the same.
  void ExpectSameBothWays(const std::vector<Pair>& pairs, bool duplicates) {
    IdxCreate("ONEBYONE.IDX", duplicates ? 1 : 0, 3);
    BulkIndex bulk(duplicates);
    for (const Pair& p : pairs) {
      // Refusals have to agree as well, so a duplicate turned down by one side must be turned down
      // by the other.
      ASSERT_EQ(bulk.Add(p.key, p.record), IdxAdd(p.key.c_str(), p.record, 3)) << p.key;
    }
    IdxClose(3);
    std::string error;
    ASSERT_TRUE(bulk.WriteFile("BULK.IDX", &error)) << error;
    std::string expected = ReadBytes("ONEBYONE.IDX");
    std::string built = ReadBytes("BULK.IDX");
    // Sizes must match before the bytes are compared: `std::mismatch` below gets no end for
    // `built` and would run past it if `expected` were longer.
    ASSERT_EQ(expected.size(), built.size());
    EXPECT_EQ(bulk.FileSize(), static_cast<int64_t>(built.size()));
    EXPECT_TRUE(expected == built) << "first difference at byte "
                                   << std::mismatch(expected.begin(), expected.end(),
                                                    built.begin())
                                          .first -
                                      expected.begin();
    EXPECT_TRUE(Check("BULK.IDX").ok);
  }
};

TEST_F(BulkIndexTest, EmptyIndexEqualsACreatedOne) { ExpectSameBothWays({}, true); }

TEST_F(BulkIndexTest, SameBytesAsAddingOneByOne) {
  // Six characters and lengths up to 4 give only 6 + 36 + 216 + 1296 = 1554 different keys, so
  // 40000 pairs are bound to repeat many. Up to length 5 there are 9330, so with duplicates off at
  // least 10670 of the 20000 additions must be refused.
  struct Case {
    const char* what;
    int count;
    int max_length;
    bool duplicates;
  } cases[] = {
      {"a root only", 20, 12, true},
      {"short keys, many equal, deep tree", 40000, 4, true},
      {"log-like keys", 20000, 13, true},
      {"longest keys, splits promote the new entry", 3000, 99, true},
      {"duplicates off refuses equal keys alike", 20000, 5, false},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameBothWays(RandomPairs(c.count, c.max_length, seed++), c.duplicates);
    // A failed ASSERT in the helper leaves only the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

TEST_F(BulkIndexTest, SortedAndReversedInput) {
  std::vector<Pair> up;
  // Starting at 100000 keeps every number at six digits, so text order and numeric order agree.
  for (int i = 0; i < 20000; ++i) up.push_back({"K" + std::to_string(100000 + i), i + 2});
  ExpectSameBothWays(up, true);
  std::vector<Pair> down(up.rbegin(), up.rend());
  ExpectSameBothWays(down, true);
}

TEST_F(BulkIndexTest, RefusesWhatIdxAddRefuses) {
  BulkIndex bulk(true);
  EXPECT_EQ(bulk.Add("", 5), -1);
  EXPECT_EQ(bulk.Add(std::string(100, 'A'), 5), -1);
  EXPECT_EQ(bulk.Add("W1AW", -1), -1);
  // The 99-byte key is accepted, which puts the limit exactly between it and the 100-byte key
  // refused above.
  EXPECT_EQ(bulk.Add(std::string(99, 'A'), 5), 1);
  BulkIndex unique(false);
  EXPECT_EQ(unique.Add("W1AW", 2), 1);
  // The record number differs, yet the key alone decides when duplicates are off.
  EXPECT_EQ(unique.Add("W1AW", 3), -1);
}

TEST_F(BulkIndexTest, AFailedWriteSaysWhy) {
  BulkIndex bulk(true);
  for (int i = 0; i < 5000; ++i) bulk.Add("DL" + std::to_string(i), i + 2);
  std::string error;
  // This device can be opened but fails every write for lack of space, whereas the missing
  // directory below fails at the open. The second message must replace the first in `error`, not
  // follow it.
  EXPECT_FALSE(bulk.WriteFile("/dev/full", &error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_FALSE(bulk.WriteFile("no-such-dir/X.IDX", &error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace kesto::index
