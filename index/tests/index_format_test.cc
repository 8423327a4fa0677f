// The bytes the engine writes, against layouts written out by hand.

#include <string>

#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

class IndexFormatTest : public IndexTest {};

// A key of `length` bytes that sorts by `n`.
std::string Key(int n, int length) {
  std::string k = "K" + std::to_string(100 + n);
  k.resize(length, 'x');
  return k;
}

// An entry as it lies on disk.
std::string EntryBytes(int32_t child, int32_t record, const std::string& key) {
  std::string e(8, '\0');
  PutLongAt(e, 0, child);
  PutLongAt(e, 4, record);
  return e + key + std::string(1, '\0');
}

TEST_F(IndexFormatTest, FreshFileIsAnEmptyHeader) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  std::string b = ReadBytes("T.IDX");
  ASSERT_EQ(b.size(), 1030u);
  EXPECT_EQ(Long(b, 0), 0);      // own position
  EXPECT_EQ(Short(b, 4), 0);     // used
  EXPECT_EQ(Long(b, 6), -1);     // leftmost child
  EXPECT_EQ(Long(b, 1024), -1);  // free-list head
  EXPECT_EQ(Short(b, 1028), 1);  // height
}

TEST_F(IndexFormatTest, EntriesArePackedInTheRoot) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  ASSERT_EQ(IdxAdd("ABC", 7, 0), 1);
  ASSERT_EQ(IdxAdd("AB", 300000, 0), 1);
  std::string b = ReadBytes("T.IDX");  // written through, not closed
  ASSERT_EQ(b.size(), 1030u);
  std::string area = EntryBytes(-1, 300000, "AB") + EntryBytes(-1, 7, "ABC");
  EXPECT_EQ(Short(b, 4), static_cast<int>(area.size()));
  EXPECT_EQ(b.substr(10, area.size()), area);
}

// Ten entries of 101 bytes fill 1010 of the 1014; an eleventh splits the root.
// The middle entry is the first ending at or beyond 1010 / 2 + 4 = 509: the
// one at offset 505.
TEST_F(IndexFormatTest, FirstRootSplitPromotesTheMiddleEntry) {
  ASSERT_EQ(IdxCreate("T.IDX", 0, 0), 1);
  for (int i = 0; i <= 10; ++i) ASSERT_EQ(IdxAdd(Key(i, 92).c_str(), i + 1, 0), 1);
  std::string b = ReadBytes("T.IDX");
  ASSERT_EQ(b.size(), 1030u + 2 * 1024u);
  // The right half went to the first new block, the old root's rest to the
  // second; the root holds only the middle entry.
  EXPECT_EQ(Short(b, 1028), 2);
  EXPECT_EQ(Long(b, 6), 2054);
  EXPECT_EQ(Short(b, 4), 101);
  EXPECT_EQ(b.substr(10, 101), EntryBytes(1030, 6, Key(5, 92)));
  EXPECT_EQ(Long(b, 1024), -1);

  std::string right, left;
  for (int i = 6; i <= 10; ++i) right += EntryBytes(-1, i + 1, Key(i, 92));
  for (int i = 0; i <= 4; ++i) left += EntryBytes(-1, i + 1, Key(i, 92));
  EXPECT_EQ(Long(b, 1030), 1030);
  EXPECT_EQ(Short(b, 1030 + 4), 505);
  EXPECT_EQ(Long(b, 1030 + 6), -1);
  EXPECT_EQ(b.substr(1030 + 10, 505), right);
  EXPECT_EQ(Long(b, 2054), 2054);
  EXPECT_EQ(Short(b, 2054 + 4), 505);
  EXPECT_EQ(b.substr(2054 + 10, 505), left);
  EXPECT_TRUE(Check("T.IDX").ok) << Check("T.IDX").fault;
}

// When the new entry is due exactly where the middle entry stands, the new
// entry itself goes up and the middle one stays in the right half.
TEST_F(IndexFormatTest, NewEntryAtTheMiddleIsPromoted) {
  ASSERT_EQ(IdxCreate("T.IDX", 0, 0), 1);
  for (int i = 0; i <= 10; ++i) {
    if (i == 5) continue;
    ASSERT_EQ(IdxAdd(Key(i, 92).c_str(), i + 1, 0), 1);
  }
  ASSERT_EQ(IdxAdd(Key(5, 92).c_str(), 6, 0), 1);
  std::string b = ReadBytes("T.IDX");
  ASSERT_EQ(b.size(), 1030u + 2 * 1024u);
  EXPECT_EQ(b.substr(10, 101), EntryBytes(1030, 6, Key(5, 92)));
  std::string right;
  for (int i = 6; i <= 10; ++i) right += EntryBytes(-1, i + 1, Key(i, 92));
  EXPECT_EQ(Short(b, 1030 + 4), 505);
  EXPECT_EQ(b.substr(1030 + 10, 505), right);
  EXPECT_EQ(Short(b, 2054 + 4), 505);
}

// Nine 108-byte entries take 972 bytes; a tenth of 42 bytes fills the area to
// exactly 1014 without a split, one of 43 bytes splits.
TEST_F(IndexFormatTest, ExactlyFullNodeDoesNotSplit) {
  struct Case {
    int last_key_length;
    long file_size;
  } cases[] = {{33, 1030}, {34, 1030 + 2 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE("last key of " + std::to_string(c.last_key_length) + " bytes");
    ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(IdxAdd(Key(i, 99).c_str(), i, 0), 1);
    ASSERT_EQ(IdxAdd(Key(9, c.last_key_length).c_str(), 9, 0), 1);
    EXPECT_EQ(FileSize("T.IDX"), c.file_size);
    if (c.file_size == 1030) {
      EXPECT_EQ(Short(ReadBytes("T.IDX"), 4), 1014);
    }
    EXPECT_EQ(Walk(0).size(), 10u);
    ASSERT_EQ(IdxClose(0), 1);
  }
}

TEST_F(IndexFormatTest, DeletedBlocksGoOnTheFreeList) {
  ASSERT_EQ(IdxCreate("T.IDX", 0, 0), 1);
  for (int i = 0; i <= 10; ++i) ASSERT_EQ(IdxAdd(Key(i, 92).c_str(), i + 1, 0), 1);
  for (int i = 0; i <= 10; ++i) ASSERT_EQ(IdxDelete(Key(i, 92).c_str(), 0, 0), 1) << i;
  std::string b = ReadBytes("T.IDX");
  ASSERT_EQ(b.size(), 1030u + 2 * 1024u);
  EXPECT_EQ(Short(b, 1028), 1);
  EXPECT_EQ(Short(b, 4), 0);
  EXPECT_EQ(Long(b, 6), -1);
  // Both blocks are free: the head is marked -2 and leads to the other one.
  int32_t head = Long(b, 1024);
  ASSERT_TRUE(head == 1030 || head == 2054);
  int32_t other = head == 1030 ? 2054 : 1030;
  EXPECT_EQ(Long(b, head + 6), -2);
  EXPECT_EQ(Long(b, head), other);
  EXPECT_EQ(Long(b, other + 6), -2);
  EXPECT_EQ(Long(b, other), -1);
}

TEST_F(IndexFormatTest, RootOwnPositionIsIgnored) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  ASSERT_EQ(IdxAdd("W1AW", 2, 0), 1);
  ASSERT_EQ(IdxClose(0), 1);
  std::string b = ReadBytes("T.IDX");
  PutLongAt(b, 0, 123456);
  WriteBytes("T.IDX", b);
  ASSERT_EQ(IdxOpen("T.IDX", 1, 0), 1);
  EXPECT_EQ(IdxFind("W1AW", 0), 2);
  EXPECT_EQ(IdxAdd("DL1ABC", 3, 0), 1);
  EXPECT_EQ(Walk(0), (std::vector<std::string>{"DL1ABC=3", "W1AW=2"}));
}

}  // namespace
}  // namespace kesto::index::testing
