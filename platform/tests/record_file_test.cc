/*
 * Checks RecordFile against real files in a temporary directory: how names are matched, where
 * numbered records lie, what happens beyond the end, and how ownership moves. Contents are
 * compared by reading the file separately from the object under test. Errors in this class end the
 * process with code 2 and a message, so those cases run as death tests.
 */
#include "platform/files/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <vector>

#include "platform/tests/temp_dir.h"

namespace kesto::platform {
namespace {

using RecordFileTest = testing::TempDirTest;

std::vector<std::uint8_t> Filled(std::size_t size, std::uint8_t value) {
  return std::vector<std::uint8_t>(size, value);
}

TEST_F(RecordFileTest, OpeningCreatesAMissingFileUnderAnUpperCaseName) {
  RecordFile file("kesto.qsl", 512);
  EXPECT_TRUE(file.is_open());
  EXPECT_EQ(file.path(), "KESTO.QSL");
  EXPECT_EQ(file.LengthBytes(), 0);
  EXPECT_TRUE(std::filesystem::exists("KESTO.QSL"));
}

TEST_F(RecordFileTest, OpensAnExistingFileOfAnotherCase) {
  WriteBytes("Kesto.Dat", std::string(8, 'A'));
  RecordFile file("KESTO.DAT", 4);
  // The path reports the name found on disk, not the one asked for, so no second file is made
  // beside it.
  EXPECT_EQ(file.path(), "Kesto.Dat");
  EXPECT_EQ(file.LengthBytes(), 8);
}

TEST_F(RecordFileTest, RecordNLivesAtOffsetNMinusOneTimesLength) {
  {
    RecordFile file("R.DAT", 3);
    const std::array<std::uint8_t, 3> one{'a', 'b', 'c'};
    const std::array<std::uint8_t, 3> two{'d', 'e', 'f'};
    // Record 2 goes in first, at byte (2 - 1) * 3 = 3, and record 1 then fills bytes 0 to 2; the
    // order of writing has no effect on the layout.
    file.Write(2, two);
    file.Write(1, one);
    EXPECT_EQ(file.LengthBytes(), 6);
  }
  EXPECT_EQ(ReadBytes("R.DAT"), "abcdef");

  RecordFile file("R.DAT", 3);
  std::array<std::uint8_t, 3> got{};
  file.Read(2, got);
  EXPECT_EQ(got, (std::array<std::uint8_t, 3>{'d', 'e', 'f'}));
  const std::array<std::uint8_t, 3> changed{'x', 'y', 'z'};
  file.Write(1, changed);
  file.Close();
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(ReadBytes("R.DAT"), "xyzdef");
}

TEST_F(RecordFileTest, WritingPastTheEndExtendsWithZeros) {
  RecordFile file("X.DAT", 4);
  // Record 3 starts at byte (3 - 1) * 4 = 8, so bytes 0 to 7 were never written and must read as
  // zeros, for a length of 12.
  file.Write(3, Filled(4, 0xFF));
  EXPECT_EQ(file.LengthBytes(), 12);
  file.Close();
  EXPECT_EQ(ReadBytes("X.DAT"), std::string(8, '\0') + std::string(4, '\xFF'));
}

TEST_F(RecordFileTest, ReadingPastTheEndGivesZeros) {
  WriteBytes("P.DAT", "123456");  // one whole record and half of the next
  RecordFile file("P.DAT", 4);
  // The 0xAA filling exposes bytes that Read leaves alone: the missing half of record 2 has to be
  // set to zero, not skipped.
  auto buffer = Filled(4, 0xAA);
  file.Read(2, buffer);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{'5', '6', 0, 0}));
  buffer = Filled(4, 0xAA);
  // Record 9 would start at byte 32, wholly past the 6 bytes present, and still counts as a blank
  // record, not an error.
  file.Read(9, buffer);
  EXPECT_EQ(buffer, Filled(4, 0));
  EXPECT_EQ(file.LengthBytes(), 6) << "reading never extends the file";
}

TEST_F(RecordFileTest, MovedFileKeepsItsDescriptor) {
  RecordFile first("M.DAT", 2);
  RecordFile second = std::move(first);
  EXPECT_FALSE(first.is_open());
  second.Write(1, Filled(2, 'q'));
  RecordFile third;
  // Covers move assignment onto an object that has no file open. The length of 2 shows that the
  // write made through second reached the same file.
  third = std::move(second);
  EXPECT_EQ(third.LengthBytes(), 2);
  EXPECT_EQ(third.record_length(), 2u);
}

using RecordFileDeathTest = RecordFileTest;

TEST_F(RecordFileDeathTest, BadRecordNumberEndsTheProgram) {
  RecordFile file("B.DAT", 2);
  auto buffer = Filled(2, 0);
  // EXPECT_EXIT runs the call in a child process, so the exit does not stop the test program.
  // Record numbers start at 1, which makes 0 the nearest bad one.
  EXPECT_EXIT(file.Read(0, buffer), ::testing::ExitedWithCode(2),
              "kesto: bad record number 0 in B.DAT");
}

TEST_F(RecordFileDeathTest, FileThatCannotBeOpenedEndsTheProgramNamingIt) {
  EXPECT_EXIT(RecordFile("NODIR/KESTO.DAT", 200), ::testing::ExitedWithCode(2),
              "kesto: cannot open NODIR/KESTO.DAT: No such file or directory");
}

TEST_F(RecordFileDeathTest, WriteToAReadOnlyFileEndsTheProgram) {
  // Root is not held back by mode 0444, so the write would succeed and the expected exit would not
  // come.
  if (geteuid() == 0) GTEST_SKIP() << "root writes through file modes";
  WriteBytes("RO.DAT", "abcd");
  chmod("RO.DAT", 0444);
  RecordFile file("RO.DAT", 2);
  auto buffer = Filled(2, 0);
  // Opening and reading must work without write permission; the program ends at the first write,
  // not before.
  file.Read(2, buffer);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{'c', 'd'}));
  EXPECT_EXIT(file.Write(1, buffer), ::testing::ExitedWithCode(2), "kesto: cannot write RO.DAT: ");
}

TEST_F(RecordFileDeathTest, DiskFullEndsTheProgram) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // On Linux, writes to /dev/full fail with ENOSPC, which gives a full disk without filling one.
  RecordFile file("/dev/full", 2);
  EXPECT_EXIT(file.Write(1, Filled(2, 'x')), ::testing::ExitedWithCode(2),
              "kesto: cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace kesto::platform
