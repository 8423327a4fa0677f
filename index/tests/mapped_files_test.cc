// The mapped read side under the buffer pool never hands out what the file
// does not hold, and never spares a damaged node the check of its entries.

#include "index/mapped_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "index/block_io.h"
#include "index/index_format.h"
#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

class MappedFilesTest : public IndexTest {
 protected:
  static std::string Call(int i) { return "DL" + std::to_string(100000 + i) + "ABC"; }
};

TEST_F(MappedFilesTest, ReadsWhatWasWrittenAndKnowsWhichNodesAreSound) {
  MappedFiles& files = MappedFiles::Get();
  int fd = open("V.IDX", O_RDWR | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(fd, 0);
  const int64_t first = kHeaderSize;
  const int64_t second = kHeaderSize + kNodeSize;
  std::string header(kHeaderSize, 'h');
  std::string node(kNodeSize, 'a');
  WriteBlock(fd, 0, reinterpret_cast<const uint8_t*>(header.data()), kHeaderSize);
  WriteBlock(fd, first, reinterpret_cast<const uint8_t*>(node.data()), kNodeSize);

  uint8_t back[kNodeSize];
  bool sound = false;
  ASSERT_TRUE(files.Read(fd, first, back, kNodeSize, &sound));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), kNodeSize), node);
  // Sound here means that this process wrote the whole node, not that its content was examined: a
  // node filled with the letter a passes.
  EXPECT_TRUE(sound) << "written by this process";
  EXPECT_FALSE(files.Read(fd, second, back, kNodeSize, &sound)) << "past the file's end";

  // The file grows past what was mapped, and a partial write lands in a node:
  // both are seen, and the touched node needs its check again.
  node.assign(kNodeSize, 'b');
  WriteBlock(fd, second, reinterpret_cast<const uint8_t*>(node.data()), kNodeSize);
  // At i = 1999 the block starts at second + kNodeSize * 2000, which is the one read back further
  // down.
  for (int i = 0; i < 2000; ++i) {
    WriteBlock(fd, second + kNodeSize * (i + 1), reinterpret_cast<const uint8_t*>(node.data()),
               kNodeSize);
  }
  WriteBlock(fd, second + 100, reinterpret_cast<const uint8_t*>("xyz"), 3);
  ASSERT_TRUE(files.Read(fd, second, back, kNodeSize, &sound));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back) + 100, 3), "xyz");
  EXPECT_FALSE(sound);
  ASSERT_TRUE(files.Read(fd, second + kNodeSize * 2000, back, kNodeSize, &sound));
  EXPECT_EQ(back[0], 'b');
  // Refusing the read and returning the bytes without calling them sound are both accepted.
  EXPECT_FALSE(files.Read(fd, first + 5, back, kNodeSize, &sound) && sound) << "off the grid";

  // Loaded reports the node as checked, which restores the mark that the partial write took away.
  files.Loaded(fd, second);
  ASSERT_TRUE(files.Read(fd, second, back, kNodeSize, &sound));
  EXPECT_TRUE(sound);
  files.DropFile(fd);
  ASSERT_TRUE(files.Read(fd, second, back, kNodeSize, &sound));
  EXPECT_FALSE(sound) << "forgotten with the file";
  // The read above has used the file again after the first drop. State is kept by descriptor, and
  // the system may give the same number to another file after close, so it is dropped before that.
  files.DropFile(fd);
  close(fd);
}

TEST_F(MappedFilesTest, AFileChangedWhileClosedIsReadAfresh) {
  ASSERT_EQ(IdxCreate("A.IDX", 1, 0), 1);
  for (int i = 0; i < 2000; ++i) IdxAdd(Call(i).c_str(), i + 2, 0);
  ASSERT_EQ(IdxClose(0), 1);
  ASSERT_EQ(IdxCreate("B.IDX", 1, 0), 1);
  // The keys and their order are those of A.IDX and just the records differ, so bytes kept from
  // the first file would still give a plausible answer: 1236 for Call(1234) instead of 6234.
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

TEST_F(MappedFilesTest, ADamagedNodeIsRefusedEveryTimeItIsReached) {
  ASSERT_EQ(IdxCreate("T.IDX", 1, 0), 1);
  for (int i = 0; i < 1500; ++i) IdxAdd(Call(i).c_str(), i + 2, 0);
  ASSERT_EQ(IdxClose(0), 1);
  std::string b = ReadBytes("T.IDX");
  // Bytes 6 to 9 of the root hold its first child, the node IdxFirst goes down to. The used length
  // of a node is at its byte 4.
  const int32_t leftmost = Long(b, 6);
  PutShortAt(b, leftmost + 4, 2000);  // used beyond 1014
  WriteBytes("T.IDX", b);

  ASSERT_EQ(IdxOpen("T.IDX", 1, 0), 1);
  // A failed check must not leave the node marked as sound, or the second attempt would accept it.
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

TEST_F(MappedFilesTest, AFileEmptiedUnderAnotherSlotIsAReadErrorNotACrash) {
  ASSERT_EQ(IdxCreate("A.IDX", 1, 0), 1);
  for (int i = 0; i < 2000; ++i) IdxAdd(Call(i).c_str(), i + 2, 0);
  ASSERT_EQ(IdxClose(0), 1);
  ASSERT_EQ(IdxOpen("A.IDX", 1, 0), 1);
  ASSERT_EQ(IdxFind(Call(7).c_str(), 0), 9);
  // Slot 0 still has a tree whose blocks are now gone from the file. Touching a mapped page beyond
  // the end of a file raises a signal, so the shorter length has to be noticed before the read.
  // The lookup of Call(7) went down the left side of the tree; the two calls below go down the
  // right.
  ASSERT_EQ(IdxCreate("A.IDX", 1, 1), 1);  // the same file made anew in slot 1
  EXPECT_THROW(WalkBackward(0), FatalReport);
  EXPECT_THROW(IdxFind(Call(1999).c_str(), 0), FatalReport);
}

}  // namespace
}  // namespace kesto::index::testing
