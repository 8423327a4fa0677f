// A work file written on its own thread: the pieces land in the order they
// were handed over, a failed write is reported by Finish (the caller is never
// left waiting), and a file dropped unfinished is removed.
#include "platform/files/background_work_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files/file_calls.h"
#include "platform/tests/temp_dir.h"

namespace kesto::platform::testing {
namespace {

class BackgroundWorkFileTest : public TempDirTest {
 protected:
  void TearDown() override {
    ClearFileFault();
    TempDirTest::TearDown();
  }
};

// Pieces of many sizes, small ones that the buffer gathers and ones larger
// than it that are written at once, more than may wait at a time.
std::string Piece(int i) {
  const std::size_t size = i % 7 == 0 ? 300000 : static_cast<std::size_t>(1 + i * 37 % 5000);
  return std::string(size, static_cast<char>('a' + i % 26));
}

TEST_F(BackgroundWorkFileTest, PiecesLandInTheOrderGiven) {
  std::string expected;
  {
    BackgroundWorkFile file("OUT.DDD");
    for (int i = 0; i < 200; ++i) {
      expected += Piece(i);
      file.Append(Piece(i));
    }
    std::string message;
    ASSERT_TRUE(file.Finish(true, &message)) << message;
  }
  EXPECT_EQ(ReadBytes("OUT.DDD"), expected);
}

TEST_F(BackgroundWorkFileTest, AFailedWriteIsReportedAndTheCallerGoesOn) {
  BackgroundWorkFile file("OUT.DDD");
  SetFileFault({kFileWrite, 2, ENOSPC, /*persistent=*/true});
  for (int i = 0; i < 100; ++i) file.Append(Piece(i));  // would hang if the writer stopped taking
  std::string message;
  EXPECT_FALSE(file.Finish(true, &message));
  EXPECT_NE(message.find("OUT.DDD"), std::string::npos) << message;
  EXPECT_NE(message.find("No space left"), std::string::npos) << message;
}

TEST_F(BackgroundWorkFileTest, AFileDroppedUnfinishedIsRemoved) {
  {
    BackgroundWorkFile file("OUT.DDD");
    for (int i = 0; i < 50; ++i) file.Append(Piece(i));
  }
  EXPECT_FALSE(std::filesystem::exists("OUT.DDD"));
}

}  // namespace
}  // namespace kesto::platform::testing
