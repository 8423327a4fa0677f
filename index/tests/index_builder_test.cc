#include "index/index_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "index/index_format.h"
#include "index/tests/index_test_util.h"

namespace kesto::index {
namespace {

using testing::Long;
using testing::Short;

struct Pair {
  std::string key;
  int32_t record;
};

// Keys of 1 to `max_length` characters from a small alphabet, so that equal
// keys come up often; record numbers from 1.
std::vector<Pair> RandomPairs(int count, int max_length, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> length(1, max_length);
  std::uniform_int_distribution<int> letter(0, 5);
  std::vector<Pair> pairs;
  for (int i = 0; i < count; ++i) {
    std::string key;
    int n = length(rng);
    for (int j = 0; j < n; ++j) key += static_cast<char>("!#AKWz"[letter(rng)]);
    pairs.push_back({key, i + 1});
  }
  return pairs;
}

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

class IndexBuilderTest : public testing::IndexTest {
 protected:
  void Build(const std::vector<Pair>& pairs, bool duplicates, const std::string& name,
             int threads = 4) {
    IndexBuilder builder(duplicates);
    for (const Pair& p : pairs) ASSERT_TRUE(builder.Add(p.key, p.record)) << p.key;
    std::string error;
    ASSERT_TRUE(builder.WriteFile(name, &error, true, threads)) << error;
  }

  // The same pairs built here and added one by one by the engine: both files
  // check clean and hold the same entries in the same order; every key is
  // found with the record the engine finds; the built file has no block
  // under half full and none unused. Then both take the same random adds and
  // deletes and must still agree. `min_fill` false where no tree can keep
  // every node half full.
  void ExpectLikeOneByOne(const std::vector<Pair>& pairs, bool duplicates, int threads = 4,
                          bool min_fill = true) {
    Build(pairs, duplicates, "BUILT.IDX", threads);
    if (HasFatalFailure()) return;
    IdxCreate("ONEBYONE.IDX", duplicates ? 1 : 0, 1);
    for (const Pair& p : pairs) IdxAdd(p.key.c_str(), p.record, 1);

    CheckResult check = Check("BUILT.IDX");
    ASSERT_TRUE(check.ok) << check.fault;
    EXPECT_EQ(check.unused_blocks, 0);
    EXPECT_EQ(check.free_blocks, 0);
    if (min_fill) ExpectHalfFull("BUILT.IDX");

    // The changes below go to a copy: the built file stays for the caller.
    std::filesystem::copy_file("BUILT.IDX", "CHANGED.IDX",
                               std::filesystem::copy_options::overwrite_existing);
    IdxOpen("CHANGED.IDX", duplicates ? 1 : 0, 0);
    const std::vector<std::string> expected = Walk(1);
    ASSERT_EQ(Walk(0), expected);
    ASSERT_EQ(Backward(0), expected);
    std::map<std::string, int32_t> keys;
    for (const Pair& p : pairs) keys[p.key] = 0;
    for (const auto& [key, unused] : keys) {
      ASSERT_EQ(IdxFind(key.c_str(), 0), IdxFind(key.c_str(), 1)) << key;
    }

    std::mt19937 rng(7);
    std::vector<Pair> more = RandomPairs(3000, 13, 99);
    for (size_t i = 0; i < more.size(); ++i) {
      const bool add = pairs.empty() || i < 1000 || rng() % 2 == 0;
      const Pair p = add ? more[i] : pairs[rng() % pairs.size()];
      if (add) {
        ASSERT_EQ(IdxAdd(p.key.c_str(), p.record, 0), IdxAdd(p.key.c_str(), p.record, 1)) << p.key;
      } else {
        ASSERT_EQ(IdxDelete(p.key.c_str(), p.record, 0), IdxDelete(p.key.c_str(), p.record, 1))
            << p.key;
      }
    }
    EXPECT_EQ(Walk(0), Walk(1));
    IdxClose(0);
    IdxClose(1);
    check = Check("CHANGED.IDX");
    EXPECT_TRUE(check.ok) << check.fault;
  }

  // Every entry by IdxLast and IdxPrev, put back in key order.
  static std::vector<std::string> Backward(int slot) {
    std::vector<std::string> out;
    for (int32_t r = IdxLast(slot); r != -1; r = IdxPrev(slot)) {
      out.push_back(std::string(IdxCurrentKey(slot)) + "=" + std::to_string(r));
    }
    return {out.rbegin(), out.rend()};
  }

  static void ExpectHalfFull(const std::string& name) {
    const std::string bytes = ReadBytes(name);
    for (size_t at = kHeaderSize; at + kNodeSize <= bytes.size(); at += kNodeSize) {
      EXPECT_GE(Short(bytes, at + 4), kMinFill) << "block at " << at;
    }
  }
};

TEST_F(IndexBuilderTest, HoldsWhatAddingOneByOneHolds) {
  struct Case {
    const char* what;
    int count;
    int max_length;
    bool duplicates;
    int threads;
  } cases[] = {
      {"a root only", 20, 12, true, 4},
      {"short keys, many equal, four levels", 40000, 4, true, 1},
      {"log-like keys, sorted on several threads", 100000, 13, true, 4},
      {"longest keys", 3000, 99, true, 4},
      {"keys past sixteen bytes sharing their first sixteen", 5000, 22, true, 1},
      {"duplicates off keeps the first added", 20000, 5, false, 1},
      {"duplicates off on several threads", 100000, 6, false, 3},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Pair> pairs = RandomPairs(c.count, c.max_length, seed++);
    if (c.max_length == 22) {
      for (Pair& p : pairs) p.key = Repeat('K', 16) + p.key.substr(0, p.key.size() % 7);
    }
    ExpectLikeOneByOne(pairs, c.duplicates, c.threads);
    if (HasFatalFailure()) return;
    std::filesystem::remove("BUILT.IDX");
    std::filesystem::remove("ONEBYONE.IDX");
  }
}

TEST_F(IndexBuilderTest, SortedReversedAndEqualKeysAcrossNodes) {
  std::vector<Pair> up;
  for (int i = 0; i < 20000; ++i) up.push_back({"K" + std::to_string(100000 + i), i + 2});
  ExpectLikeOneByOne(up, true);
  std::vector<Pair> down(up.rbegin(), up.rend());
  ExpectLikeOneByOne(down, true);
  // One key 5000 times: the latest added first, over some fifty leaves.
  std::vector<Pair> same;
  for (int i = 0; i < 5000; ++i) same.push_back({"W1AW", i + 1});
  ExpectLikeOneByOne(same, true);
  IdxOpen("BUILT.IDX", 1, 0);
  EXPECT_EQ(IdxFind("W1AW", 0), 5000);
  EXPECT_EQ(IdxNext(0), 4999);
  IdxClose(0);
}

TEST_F(IndexBuilderTest, EmptyIndexIsACreatedOne) {
  Build({}, true, "BUILT.IDX");
  IdxCreate("CREATED.IDX", 1, 0);
  IdxClose(0);
  EXPECT_EQ(ReadBytes("BUILT.IDX"), ReadBytes("CREATED.IDX"));
  ExpectLikeOneByOne({}, true);
}

TEST_F(IndexBuilderTest, NodeSizesAtTheEdges) {
  // One key: a root of one entry, nothing else.
  Build({{"K1ABC", 2}}, true, "ONE.IDX");
  std::string one = ReadBytes("ONE.IDX");
  ASSERT_EQ(one.size(), static_cast<size_t>(kHeaderSize));
  EXPECT_EQ(Short(one, 4), 14);
  EXPECT_EQ(Long(one, 6), -1);
  EXPECT_EQ(Long(one, 10), -1);
  EXPECT_EQ(Long(one, 14), 2);
  EXPECT_EQ(one.substr(18, 6), std::string("K1ABC\0", 6));
  EXPECT_EQ(Short(one, kHeightOffset), 1);
  ExpectLikeOneByOne({{"K1ABC", 2}}, true);

  // 78 entries of 13 bytes (4-byte keys) fill the root to exactly 1014.
  std::vector<Pair> full;
  for (int i = 0; i < 78; ++i) full.push_back({"K" + std::to_string(100 + i), i + 1});
  Build(full, true, "FULL.IDX");
  std::string bytes = ReadBytes("FULL.IDX");
  EXPECT_EQ(bytes.size(), static_cast<size_t>(kHeaderSize));
  EXPECT_EQ(Short(bytes, 4), 1014);
  ExpectLikeOneByOne(full, true);

  // One more: two leaves of 39 entries under a root of one.
  full.push_back({"K178", 79});
  Build(full, true, "SPLIT.IDX");
  bytes = ReadBytes("SPLIT.IDX");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kHeaderSize + 2 * kNodeSize));
  EXPECT_EQ(Short(bytes, kHeightOffset), 2);
  EXPECT_EQ(Short(bytes, 4), 13);
  EXPECT_EQ(Short(bytes, kHeaderSize + 4), 39 * 13);
  EXPECT_EQ(Short(bytes, kHeaderSize + kNodeSize + 4), 39 * 13);

  // Dense leaves would leave the last one with a single entry; the last
  // three share their entries, every leaf stays at least half full.
  std::vector<Pair> tail;
  for (int i = 0; i < 3 * 79 + 1; ++i) tail.push_back({"K" + std::to_string(100 + i), i + 1});
  ExpectLikeOneByOne(tail, true);

  // 51 entries of 20 bytes: no height-two tree keeps both leaves at 507
  // (the engine's split leaves them at 500 too); the builder halves them.
  std::vector<Pair> small;
  for (int i = 0; i < 51; ++i) small.push_back({"K" + std::to_string(1000000000 + i), i + 1});
  ExpectLikeOneByOne(small, true, 4, /*min_fill=*/false);
  bytes = ReadBytes("BUILT.IDX");
  EXPECT_EQ(Short(bytes, kHeaderSize + 4), 500);
}

TEST_F(IndexBuilderTest, DuplicatesOffKeepsTheFirstAdded) {
  Build({{"W1AW", 5}, {"DL1ABC", 6}, {"W1AW", 7}, {"DL1ABC", 2}, {"AA1A", 9}}, false, "U.IDX");
  IdxOpen("U.IDX", 0, 0);
  EXPECT_EQ(Walk(0), (std::vector<std::string>{"AA1A=9", "DL1ABC=6", "W1AW=5"}));
  IdxClose(0);
  Build({{"W1AW", 5}, {"DL1ABC", 6}, {"W1AW", 7}, {"DL1ABC", 2}}, true, "D.IDX");
  IdxOpen("D.IDX", 1, 0);
  EXPECT_EQ(Walk(0), (std::vector<std::string>{"DL1ABC=2", "DL1ABC=6", "W1AW=7", "W1AW=5"}));
  IdxClose(0);
}

// Pairs made in parts and joined in order are the pairs added in that order.
TEST_F(IndexBuilderTest, PartsAppendedAreAddedInTheirOrder) {
  // Enough pairs to be sorted on several threads, whose shares cut parts.
  std::vector<Pair> pairs = RandomPairs(100000, 22, 5);
  const size_t cuts[] = {0, 100, 17000, 70000, pairs.size()};
  for (bool duplicates : {true, false}) {
    SCOPED_TRACE(duplicates ? "duplicates on" : "duplicates off");
    IndexBuilder joined(duplicates);
    for (size_t c = 0; c + 1 < std::size(cuts); ++c) {
      IndexBuilder part(duplicates);
      for (size_t i = cuts[c]; i < cuts[c + 1]; ++i) part.Add(pairs[i].key, pairs[i].record);
      joined.Append(std::move(part));
      EXPECT_EQ(part.size(), 0u);
    }
    joined.Add("AAAA", 7);  // after the parts
    pairs.push_back({"AAAA", 7});
    Build(pairs, duplicates, "WHOLE.IDX", 1);
    pairs.pop_back();
    EXPECT_EQ(joined.size(), pairs.size() + 1);
    std::string error;
    ASSERT_TRUE(joined.WriteFile("JOINED.IDX", &error)) << error;
    EXPECT_EQ(ReadBytes("JOINED.IDX"), ReadBytes("WHOLE.IDX"));
  }
}

TEST_F(IndexBuilderTest, RefusesWhatIdxAddCanNeverTake) {
  IndexBuilder builder(true);
  EXPECT_FALSE(builder.Add("", 5));
  EXPECT_FALSE(builder.Add(Repeat('A', 100), 5));
  EXPECT_FALSE(builder.Add(std::string("W1\0AW", 5), 5));
  EXPECT_FALSE(builder.Add("W1AW", -1));
  EXPECT_TRUE(builder.Add(Repeat('A', 99), 5));
  EXPECT_EQ(builder.size(), 1u);
}

TEST_F(IndexBuilderTest, AFailedWriteSaysWhy) {
  IndexBuilder full(true);
  for (int i = 0; i < 5000; ++i) full.Add("DL" + std::to_string(i), i + 2);
  std::string error;
  EXPECT_FALSE(full.WriteFile("/dev/full", &error));
  EXPECT_EQ(error, "No space left on device");
  IndexBuilder nowhere(true);
  nowhere.Add("DL1ABC", 2);
  EXPECT_FALSE(nowhere.WriteFile("no-such-dir/X.IDX", &error));
  EXPECT_EQ(error, "No such file or directory");
}

// Eleven keys of 99 bytes (entries of 108): nine fit a leaf, but the tenth
// as separator would leave one entry for the last leaf; the two leaves share
// them five and five around the sixth key in the root.
TEST_F(IndexBuilderTest, BytesOfATreeOfThreeNodes) {
  std::vector<Pair> pairs;
  for (int i = 0; i < 11; ++i) pairs.push_back({Repeat(static_cast<char>('a' + i), 99), 100 + i});
  std::swap(pairs[0], pairs[7]);  // the adding order does not matter
  Build(pairs, true, "TREE.IDX");

  std::string expected(1030 + 2 * 1024, '\0');
  auto entry = [&](size_t at, int32_t child, int32_t record, char letter) {
    testing::PutLongAt(expected, at, child);
    testing::PutLongAt(expected, at + 4, record);
    expected.replace(at + 8, 99, Repeat(letter, 99));  // and its 0 byte stays
  };
  // The header: the root (own position 0, 108 bytes, leftmost child the
  // block at 1030, one entry whose child is the block at 2054), no free
  // block, two levels.
  testing::PutLongAt(expected, 0, 0);
  testing::PutShortAt(expected, 4, 108);
  testing::PutLongAt(expected, 6, 1030);
  entry(10, 2054, 105, 'f');
  testing::PutLongAt(expected, 1024, -1);
  testing::PutShortAt(expected, 1028, 2);
  // The leaves: own position, 540 bytes, no children.
  const std::string letters[2] = {"abcde", "ghijk"};
  const int32_t records[2][5] = {{100, 101, 102, 103, 104}, {106, 107, 108, 109, 110}};
  for (int leaf = 0; leaf < 2; ++leaf) {
    const size_t block = 1030 + 1024 * static_cast<size_t>(leaf);
    testing::PutLongAt(expected, block, static_cast<int32_t>(block));
    testing::PutShortAt(expected, block + 4, 540);
    testing::PutLongAt(expected, block + 6, -1);
    for (int i = 0; i < 5; ++i) {
      entry(block + 10 + 108 * static_cast<size_t>(i), -1, records[leaf][i], letters[leaf][i]);
    }
  }
  EXPECT_EQ(ReadBytes("TREE.IDX"), expected);
}

}  // namespace
}  // namespace kesto::index
