// IdxFindExact: one descent to an entry (key, record number), with the result
// and cursor of IdxFindEntry where equal keys stand newest record first.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "index/block_io.h"
#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

struct Pair {
  std::string key;
  int32_t record;
};

class FindExactTest : public IndexTest {
 protected:
  // Every entry in key order.
  static std::vector<Pair> Entries(int slot) {
    std::vector<Pair> out;
    for (int32_t r = IdxFirst(slot); r != -1; r = IdxNext(slot))
      out.push_back({IdxCurrentKey(slot), r});
    return out;
  }
  // Where the cursor stands: the entry, then the next two and back again.
  static std::string Cursor(int slot) {
    std::string at = IdxCurrentKey(slot);
    std::string steps;
    for (int i = 0; i < 2; ++i) steps += " " + std::to_string(IdxNext(slot));
    for (int i = 0; i < 2; ++i) steps += " " + std::to_string(IdxPrev(slot));
    return at + steps;
  }
  static long NodeReads() { return IoStats().reads + IoStats().mapped_reads; }
};

// Keys as the log's: records added with growing numbers, many contacts with
// a few names and calls, so that runs of equal keys span many nodes. A few
// pairs are added twice in a row.
TEST_F(FindExactTest, LandsWhereFindEntryLandsInTheLogsOrder) {
  ASSERT_EQ(IdxCreate("LOG.IDX", 1, 0), 1);
  const std::vector<std::string> keys = {"!HANS", "!JOHN", "#BERLIN", "DL1ABC", "W1AW", "!ZOE"};
  std::mt19937 rng(5);
  for (int32_t record = 2; record < 4000; ++record) {
    const std::string& key = keys[rng() % keys.size()];
    ASSERT_EQ(IdxAdd(key.c_str(), record, 0), 1);
    if (record % 500 == 0) {
      ASSERT_EQ(IdxAdd(key.c_str(), record, 0), 1);
    }
  }
  ASSERT_GE(Check("LOG.IDX").height, 3);
  for (const Pair& e : Entries(0)) {
    SCOPED_TRACE(e.key + " " + std::to_string(e.record));
    ASSERT_EQ(IdxFindEntry(e.key.c_str(), e.record, 0), e.record);
    std::string walked = Cursor(0);
    ASSERT_EQ(IdxFindExact(e.key.c_str(), e.record, 0), e.record);
    ASSERT_EQ(Cursor(0), walked);
  }
  struct Miss {
    const char* key;
    int32_t record;
  };
  for (const Miss& m :
       {Miss{"!HANS", 1}, Miss{"!HANS", 99999}, Miss{"!HANSI", 7}, Miss{"A", 2}, Miss{"ZZ", 2}}) {
    EXPECT_EQ(IdxFindExact(m.key, m.record, 0), -1) << m.key << " " << m.record;
    EXPECT_EQ(IdxFindEntry(m.key, m.record, 0), -1) << m.key << " " << m.record;
  }
}

TEST_F(FindExactTest, ReadsOneNodePerLevelWhereTheWalkReadsTheRun) {
  ASSERT_EQ(IdxCreate("RUN.IDX", 1, 0), 1);
  for (int32_t record = 2; record < 6000; ++record) ASSERT_EQ(IdxAdd("!SAME", record, 0), 1);
  const int height = Check("RUN.IDX").height;
  long before = NodeReads();
  ASSERT_EQ(IdxFindExact("!SAME", 2, 0), 2);  // the last of the run
  EXPECT_LE(NodeReads() - before, height);
  EXPECT_EQ(IdxNext(0), -1);
  before = NodeReads();
  ASSERT_EQ(IdxFindEntry("!SAME", 2, 0), 2);
  EXPECT_GT(NodeReads() - before, 10 * height) << "the run should span many nodes";
}

// Equal keys in another order (numbers not growing, a pair twice apart): the
// descent may miss, and the walk then finds the entry all the same.
TEST_F(FindExactTest, FindsEveryEntryWhateverTheOrderOfEqualKeys) {
  for (int dups : {1, 0}) {
    SCOPED_TRACE(dups);
    ASSERT_EQ(IdxCreate("ANY.IDX", dups, 0), 1);
    std::vector<int32_t> records;
    for (int32_t r = 2; r < 3000; ++r) records.push_back(r);
    std::shuffle(records.begin(), records.end(), std::mt19937(9));
    for (int32_t r : records) {
      std::string key = "K" + std::to_string(r % 3);
      IdxAdd(key.c_str(), r, 0);
      if (r % 700 == 0) IdxAdd(key.c_str(), r, 0);
    }
    for (const Pair& e : Entries(0)) {
      ASSERT_EQ(IdxFindExact(e.key.c_str(), e.record, 0), e.record) << e.key << " " << e.record;
      ASSERT_EQ(IdxCurrentKey(0), e.key);
      IdxNext(0);
      ASSERT_EQ(IdxPrev(0), e.record) << "the cursor stands on the entry";
    }
    EXPECT_EQ(IdxFindExact("K1", 1, 0), dups ? -1 : IdxFind("K1", 0));
    EXPECT_EQ(IdxFindExact("K3", 4, 0), -1);
    ASSERT_EQ(IdxClose(0), 1);
  }
}

}  // namespace
}  // namespace kesto::index::testing
