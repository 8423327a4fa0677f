// The operations' results and cursor rules on small and multi-level trees.

#include <string>
#include <vector>

#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

class IndexOpsTest : public IndexTest {
 protected:
  // Call-sign-like keys in ascending order, enough for a tree of 3 levels.
  static std::string Call(int i) {
    // The fixed number of digits makes text order equal number order, so Call(9),
    // DL100009ABCDEFGHIJ, comes before Call(10). At 18 characters few keys fit in a node, and the
    // tree grows deep with a small number of them.
    return "DL" + std::to_string(100000 + i) + "ABCDEFGHIJ";
  }
  // Gives Call(i) the record i + 2, so n keys hold records 2 to n + 1 and a test can work out the
  // expected record from a key's index. The file is left open in slot 0. A failed assertion here
  // ends just this helper, not the test that called it.
  void FillAscending(int n, int duplicates) {
    ASSERT_EQ(IdxCreate("T.IDX", duplicates, 0), 1);
    for (int i = 0; i < n; ++i) ASSERT_EQ(IdxAdd(Call(i).c_str(), i + 2, 0), 1) << i;
  }
};

TEST_F(IndexOpsTest, EmptyIndexHasNothingToStepTo) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  EXPECT_EQ(IdxFirst(0), -1);
  EXPECT_EQ(IdxNext(0), -1);
  EXPECT_EQ(IdxLast(0), -1);
  EXPECT_EQ(IdxPrev(0), -1);
  EXPECT_EQ(IdxFind("A", 0), -1);
  // Seek differs from the calls above: with no entry to land on it returns the number passed in
  // instead of -1.
  EXPECT_EQ(IdxSeek("A", 77, 0), 77);
  EXPECT_EQ(IdxDelete("A", 1, 0), -1);
}

TEST_F(IndexOpsTest, KeysSortAsUnsignedBytesWithPrefixesFirst) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  // The byte 0xE9 is negative where char is signed, and a signed comparison would put that key
  // first instead of last. The capitals come before "ab" because A is 0x41 and a is 0x61.
  for (const char* k : {"ab", "ABC", "\xe9T", "AB", "#BERLIN", "!HANS", "A"}) {
    ASSERT_EQ(IdxAdd(k, 1, 0), 1);
  }
  std::vector<std::string> want = {"!HANS=1", "#BERLIN=1", "A=1",  "AB=1",
                                   "ABC=1",   "ab=1",      "\xe9T=1"};
  EXPECT_EQ(Walk(0), want);
  EXPECT_EQ(WalkBackward(0), want);
}

TEST_F(IndexOpsTest, DuplicatesComeLatestFirstAndDeleteByNumber) {
  for (int fill : {0, 600}) {  // in the root only, and spread over a deep tree
    SCOPED_TRACE("other keys: " + std::to_string(fill));
    FillAscending(fill, 1);
    std::string key = Call(fill / 2);
    // The fill has already stored this key once, Call(300) with record 302. That entry is removed
    // so that the three added below are the key's only ones in both passes.
    if (fill > 0) {
      ASSERT_EQ(IdxDelete(key.c_str(), fill / 2 + 2, 0), 1);
    }
    for (int r : {5, 9, 12}) ASSERT_EQ(IdxAdd(key.c_str(), r, 0), 1);
    EXPECT_EQ(IdxFind(key.c_str(), 0), 12);
    EXPECT_EQ(IdxNext(0), 9);
    EXPECT_EQ(IdxNext(0), 5);
    EXPECT_EQ(IdxCurrentKey(0), key);
    // The number picks the entry among equal keys: 12, 9, 5 becomes 12, 5, and asking for 9 again
    // fails although the key is still there.
    EXPECT_EQ(IdxDelete(key.c_str(), 9, 0), 1);
    EXPECT_EQ(IdxDelete(key.c_str(), 9, 0), -1);
    EXPECT_EQ(IdxFind(key.c_str(), 0), 12);
    EXPECT_EQ(IdxNext(0), 5);
    EXPECT_EQ(IdxFindEntry(key.c_str(), 5, 0), 5);
    EXPECT_EQ(IdxFindEntry(key.c_str(), 9, 0), -1);
    EXPECT_TRUE(Check("T.IDX").ok) << Check("T.IDX").fault;
    ASSERT_EQ(IdxClose(0), 1);
  }
}

TEST_F(IndexOpsTest, DuplicatesOffRefuseASecondAddAndDeleteAnyNumber) {
  ASSERT_EQ(IdxCreate("T.IDX", 0, 1), 1);
  EXPECT_EQ(IdxAdd("W1AW", 5, 1), 1);
  EXPECT_EQ(IdxAdd("W1AW", 6, 1), -1);
  // 1030 bytes is the size of an index that has just its root, so the refused add has taken no
  // further block.
  EXPECT_EQ(FileSize("T.IDX"), 1030);
  EXPECT_EQ(IdxFind("W1AW", 1), 5);
  // With duplicates off the key alone identifies the entry, so 999 deletes the one stored with
  // record 5.
  EXPECT_EQ(IdxDelete("W1AW", 999, 1), 1);
  EXPECT_EQ(IdxFind("W1AW", 1), -1);
}

TEST_F(IndexOpsTest, InnerEntriesAreFound) {
  for (int dups : {0, 1}) {
    SCOPED_TRACE("duplicates " + std::to_string(dups));
    FillAscending(2000, dups);
    ASSERT_EQ(IdxClose(0), 1);
    std::string b = ReadBytes("T.IDX");
    // In a tree of one level the root would be a leaf, and the lookups below would prove nothing
    // about inner nodes.
    ASSERT_GE(Short(b, 1028), 3);
    // Every key of the root is an inner entry.
    int used = Short(b, 4);
    int found = 0;
    for (int off = 0; off < used;) {
      // An entry is 8 bytes, the last four of them the record, then the key and its 0 byte. An
      // 18-character key thus takes 27 bytes, which is the step to the next entry.
      std::string key(b.c_str() + 10 + off + 8);
      int32_t record = Long(b, 10 + off + 4);
      ASSERT_EQ(IdxOpen("T.IDX", dups, 0), 1);
      EXPECT_EQ(IdxFind(key.c_str(), 0), record) << key;
      ASSERT_EQ(IdxClose(0), 1);
      off += static_cast<int>(key.size()) + 9;
      ++found;
    }
    EXPECT_GT(found, 0);
  }
}

TEST_F(IndexOpsTest, SeekFindsTheFirstEntryNotSmaller) {
  FillAscending(1500, 1);
  EXPECT_EQ(IdxSeek("A", 42, 0), 2);                       // before all keys
  EXPECT_EQ(IdxSeek(Call(700).c_str(), 42, 0), 702);        // an equal key
  EXPECT_EQ(IdxSeek((Call(700) + "!").c_str(), 42, 0), 703);  // between two keys
  EXPECT_EQ(IdxNext(0), 704);
  EXPECT_EQ(IdxSeek("Z", 42, 0), 42);  // after all keys: the number passed
  EXPECT_EQ(IdxPrev(0), 1501);         // the cursor stood after the last entry
  // The previous result is that of the IdxPrev just above, so the order of these two lines
  // matters.
  EXPECT_EQ(IdxSeek("Z", -1, 0), 1501);  // -1: the previous result
  EXPECT_EQ(IdxSeek("DL", 7, 0), 2);   // a prefix of every key
}

TEST_F(IndexOpsTest, SteppingOffEitherEndAndBack) {
  for (int n : {1, 3, 1500}) {
    SCOPED_TRACE(std::to_string(n) + " keys");
    FillAscending(n, 0);
    EXPECT_EQ(IdxLast(0), n + 1);
    // Stepping off the end leaves the cursor just beyond the last entry. A second step takes it no
    // further, so a single step back reaches the last entry again.
    EXPECT_EQ(IdxNext(0), -1);
    EXPECT_EQ(IdxNext(0), -1);
    EXPECT_EQ(IdxPrev(0), n + 1);
    EXPECT_EQ(IdxFirst(0), 2);
    EXPECT_EQ(IdxPrev(0), -1);
    EXPECT_EQ(IdxPrev(0), -1);
    EXPECT_EQ(IdxNext(0), 2);
    // A full walk both ways visits every entry once, in order.
    std::vector<std::string> forward = Walk(0);
    ASSERT_EQ(forward.size(), static_cast<size_t>(n));
    EXPECT_EQ(forward.back(), Call(n - 1) + "=" + std::to_string(n + 1));
    EXPECT_EQ(WalkBackward(0), forward);
    ASSERT_EQ(IdxClose(0), 1);
  }
}

TEST_F(IndexOpsTest, DeletingEverythingFreesTheBlocksForReuse) {
  FillAscending(1500, 0);
  long size = FileSize("T.IDX");
  CheckResult full = Check("T.IDX");
  ASSERT_TRUE(full.ok) << full.fault;
  ASSERT_GE(full.height, 3);
  // The number 0 matches none of the stored records, 2 to 1501; the deletes work because
  // duplicates are off.
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(IdxDelete(Call(i).c_str(), 0, 0), 1) << i;
  CheckResult empty = Check("T.IDX");
  ASSERT_TRUE(empty.ok) << empty.fault;
  EXPECT_EQ(empty.height, 1);
  EXPECT_EQ(empty.entries, 0);
  // Blocks of 1024 bytes follow the first 1030 bytes, and with the tree back to its root all of
  // them must be free.
  EXPECT_EQ(empty.free_blocks, (size - 1030) / 1024);
  EXPECT_EQ(empty.unused_blocks, 0);
  EXPECT_EQ(FileSize("T.IDX"), size);
  // Adding again takes the free blocks before the file grows.
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(IdxAdd(Call(i).c_str(), i, 0), 1);
  EXPECT_EQ(FileSize("T.IDX"), size);
  CheckResult again = Check("T.IDX");
  EXPECT_TRUE(again.ok) << again.fault;
  // The root lies in the first 1030 bytes and not in a block, hence the 1 taken off the node
  // count.
  EXPECT_EQ(again.free_blocks + again.nodes - 1, (size - 1030) / 1024);
}

TEST_F(IndexOpsTest, FilesAreCompleteBetweenCalls) {
  // No close: every change must already be on disk for a second reader.
  FillAscending(800, 1);
  ASSERT_EQ(IdxDelete(Call(10).c_str(), 12, 0), 1);
  CheckResult r = Check("T.IDX");
  ASSERT_TRUE(r.ok) << r.fault;
  EXPECT_EQ(r.entries, 799);
  ASSERT_EQ(IdxOpen("T.IDX", 1, 4), 1);
  EXPECT_EQ(Walk(4), Walk(0));
}

TEST_F(IndexOpsTest, SlotsAreIndependent) {
  ASSERT_EQ(IdxCreate("A.IDX", 1, 0), 1);
  ASSERT_EQ(IdxCreate("B.IDX", 0, 3), 1);
  ASSERT_EQ(IdxAdd("K", 1, 0), 1);
  ASSERT_EQ(IdxAdd("K", 2, 3), 1);
  EXPECT_EQ(IdxAdd("K", 3, 0), 1);
  EXPECT_EQ(IdxAdd("K", 4, 3), -1);
  EXPECT_EQ(IdxFind("K", 0), 3);
  EXPECT_EQ(IdxFind("K", 3), 2);
  // Slot 3 was searched in between, yet slot 0 steps on from its own entry, K=3 to K=1.
  EXPECT_EQ(IdxNext(0), 1);
  EXPECT_EQ(IdxNext(3), -1);
}

TEST_F(IndexOpsTest, NamesMatchWithoutCase) {
  ASSERT_EQ(IdxCreate("scratch.idx", 1, 3), 1);
  ASSERT_EQ(IdxAdd("K", 1, 3), 1);
  ASSERT_EQ(IdxClose(3), 1);
  EXPECT_TRUE(std::filesystem::exists("SCRATCH.IDX"));
  ASSERT_EQ(IdxOpen("Scratch.Idx", 1, 3), 1);
  EXPECT_EQ(IdxFind("K", 3), 1);
  // Creating again empties the existing file.
  ASSERT_EQ(IdxCreate("Scratch.idx", 1, 3), 1);
  EXPECT_EQ(IdxFind("K", 3), -1);
  EXPECT_EQ(FileSize("SCRATCH.IDX"), 1030);
}

TEST_F(IndexOpsTest, SetKeyLoadsTheKeyRecordOnly) {
  FillAscending(3, 1);
  EXPECT_EQ(IdxFirst(0), 2);
  IdxSetKey("ZZZ", 99, 0);
  EXPECT_STREQ(IdxCurrentKey(0), "ZZZ");
  EXPECT_EQ(IdxNext(0), 3);  // the cursor did not move
  // IdxNext has replaced the key and record, so they are loaded again. The seek goes past all keys
  // and with -1 returns the loaded 99.
  IdxSetKey("ZZZ", 99, 0);
  EXPECT_EQ(IdxSeek("ZZZZ", -1, 0), 99);
}

TEST_F(IndexOpsTest, OutOfRangeCallsAreRefused) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  std::string long_key(100, 'A');
  std::string longest(99, 'A');
  EXPECT_EQ(IdxAdd(long_key.c_str(), 1, 0), -1);
  EXPECT_EQ(IdxFind(long_key.c_str(), 0), -1);
  EXPECT_EQ(IdxSeek(long_key.c_str(), 5, 0), -1);
  EXPECT_EQ(IdxDelete(long_key.c_str(), 1, 0), -1);
  EXPECT_EQ(IdxAdd("", 1, 0), -1);
  EXPECT_EQ(IdxAdd("A", -1, 0), -1);
  EXPECT_EQ(IdxAdd(longest.c_str(), 1, 0), 1);
  // -1, 5 and 1000 lie outside the slots 0 to 4, while 1 is a valid slot with no file open.
  for (int slot : {-1, 5, 1000, 1}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    EXPECT_EQ(IdxAdd("A", 1, slot), -1);
    EXPECT_EQ(IdxFind("A", slot), -1);
    EXPECT_EQ(IdxFirst(slot), -1);
    EXPECT_EQ(IdxNext(slot), -1);
    EXPECT_EQ(IdxClose(slot), -1);
    IdxSetKey("A", 1, slot);
  }
  EXPECT_EQ(IdxCreate("X.IDX", 1, 5), -1);
  EXPECT_EQ(IdxOpen("T.IDX", 1, -1), -1);
  EXPECT_FALSE(std::filesystem::exists("X.IDX"));
  EXPECT_EQ(Walk(0), (std::vector<std::string>{longest + "=1"}));
}

}  // namespace
}  // namespace kesto::index::testing
