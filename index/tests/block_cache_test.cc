// The block cache under the buffer pool never hands out what the file does
// not hold, and never spares a damaged node the check it gets from the file.

#include "index/block_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "index/index_format.h"
#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

class BlockCacheTest : public IndexTest {
 protected:
  static std::string Call(int i) { return "DL" + std::to_string(100000 + i) + "ABC"; }
};

TEST_F(BlockCacheTest, KeepsWholeNodesAndDropsWhatAWriteTouches) {
  BlockCache& cache = BlockCache::Get();
  const int fd = 1000;  // a number no file of this test holds
  uint8_t node[kNodeSize];
  std::memset(node, 'n', sizeof node);
  uint8_t back[kNodeSize];
  const int64_t second = kHeaderSize + kNodeSize;

  cache.Written(fd, second, node, kNodeSize);
  ASSERT_TRUE(cache.Read(fd, second, back, kNodeSize));
  EXPECT_EQ(std::memcmp(back, node, kNodeSize), 0);
  EXPECT_FALSE(cache.Read(fd + 1, second, back, kNodeSize)) << "another file";

  cache.Written(fd, second + 100, node, 8);  // a partial write inside it
  EXPECT_FALSE(cache.Read(fd, second, back, kNodeSize));

  cache.Written(fd, second + 3, node, kNodeSize);  // off the node grid
  EXPECT_FALSE(cache.Read(fd, second + 3, back, kNodeSize));
  EXPECT_FALSE(cache.Read(fd, second, back, kNodeSize));

  cache.Loaded(fd, second, node, kNodeSize);
  cache.DropFile(fd);
  EXPECT_FALSE(cache.Read(fd, second, back, kNodeSize));
}

TEST_F(BlockCacheTest, AFileChangedWhileClosedIsReadAfresh) {
  ASSERT_EQ(IdxCreate("A.IDX", 1, 0), 1);
  for (int i = 0; i < 2000; ++i) IdxAdd(Call(i).c_str(), i + 2, 0);
  ASSERT_EQ(IdxClose(0), 1);
  ASSERT_EQ(IdxCreate("B.IDX", 1, 0), 1);
  for (int i = 0; i < 2000; ++i) IdxAdd(Call(i).c_str(), i + 5000, 0);
  ASSERT_EQ(IdxClose(0), 1);

  ASSERT_EQ(IdxOpen("A.IDX", 1, 0), 1);
  ASSERT_EQ(IdxFind(Call(1234).c_str(), 0), 1236);
  ASSERT_EQ(IdxClose(0), 1);
  WriteBytes("A.IDX", ReadBytes("B.IDX"));  // another program rewrote it
  ASSERT_EQ(IdxOpen("A.IDX", 1, 0), 1);
  EXPECT_EQ(IdxFind(Call(1234).c_str(), 0), 6234);
  EXPECT_EQ(Walk(0).size(), 2000u);
}

TEST_F(BlockCacheTest, ADamagedNodeIsRefusedEveryTimeItIsReached) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  for (int i = 0; i < 1500; ++i) IdxAdd(Call(i).c_str(), i + 2, 0);
  ASSERT_EQ(IdxClose(0), 1);
  std::string b = ReadBytes("T.IDX");
  const int32_t leftmost = Long(b, 6);
  PutShortAt(b, leftmost + 4, 2000);  // used beyond 1014
  WriteBytes("T.IDX", b);

  ASSERT_EQ(IdxOpen("T.IDX", 1, 0), 1);
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      IdxFirst(0);
      ADD_FAILURE() << "the damaged node was accepted";
    } catch (const FatalReport& report) {
      EXPECT_EQ(report.code, kReadError);
    }
  }
}

}  // namespace
}  // namespace kesto::index::testing
