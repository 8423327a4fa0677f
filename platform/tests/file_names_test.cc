/*
 * Checks the file calls that treat names as the same whatever their case, on a file system that
 * keeps cases apart. FindFile gives the spelling on disk, NameForWrite picks the name to create,
 * and DeleteFile and RenameFile act on entries found the same way.
 */
#include "platform/files/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/tests/temp_dir.h"

namespace kesto::platform {
namespace {

using FileNamesTest = testing::TempDirTest;

TEST_F(FileNamesTest, FindsAnExistingFileWhateverTheCaseAsked) {
  WriteBytes("SCRATCH.IDX", "x");
  for (const char* asked : {"SCRATCH.IDX", "scratch.idx", "Scratch.Idx", "./sCrAtCh.IdX"}) {
    SCOPED_TRACE(asked);
    const auto found = FindFile(asked);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::filesystem::path(*found).filename(), "SCRATCH.IDX");
    EXPECT_TRUE(FileExists(asked));
  }
  // One letter less or more is another name: the whole name must match, not just its start.
  EXPECT_FALSE(FindFile("SCRATCH.ID").has_value());
  EXPECT_FALSE(FindFile("SCRATCH.IDXX").has_value());
  EXPECT_FALSE(FindFile("").has_value());
}

TEST_F(FileNamesTest, PrefersTheExactNameWhenSeveralCasesExist) {
  WriteBytes("labels", "lower");
  WriteBytes("LABELS", "upper");
  WriteBytes("Labels", "mixed");
  // All three entries match when case is ignored, so the exact spelling has to be tried first.
  EXPECT_EQ(*FindFile("Labels"), "Labels");
  EXPECT_EQ(*FindFile("labels"), "labels");
  EXPECT_EQ(*FindFile("LABELS"), "LABELS");
}

TEST_F(FileNamesTest, MatchesOnlyTheLastComponentIgnoringCase) {
  std::filesystem::create_directory("Sub");
  WriteBytes("Sub/kesto.dat", "x");
  EXPECT_EQ(*FindFile("Sub/KESTO.DAT"), "Sub/kesto.dat");
  // The directory part is taken as written, so SUB does not find Sub, and below only the last
  // component becomes upper case.
  EXPECT_FALSE(FindFile("SUB/KESTO.DAT").has_value());
  EXPECT_EQ(NameForWrite("Sub/new.prt"), "Sub/NEW.PRT");
}

TEST_F(FileNamesTest, NewNamesAreUpperCaseExistingOnesKept) {
  EXPECT_EQ(NameForWrite("kesto.ddd"), "KESTO.DDD");
  EXPECT_EQ(NameForWrite("LogBook.prt"), "LOGBOOK.PRT");
  WriteBytes("LogBook.rdf", "x");
  EXPECT_EQ(NameForWrite("LOGBOOK.RDF"), "LogBook.rdf");
}

TEST_F(FileNamesTest, DeleteRemovesTheFileInAnyCase) {
  WriteBytes("Scratch", "x");
  EXPECT_TRUE(DeleteFile("SCRATCH"));
  EXPECT_FALSE(std::filesystem::exists("Scratch"));
  EXPECT_TRUE(DeleteFile("SCRATCH")) << "deleting a missing file leaves it gone";

  // Two entries differing in case are one file to the programs: both go.
  WriteBytes("sort.$$$", "a");
  WriteBytes("SORT.$$$", "b");
  // The name asked equals neither entry, so removing just the first match would leave one behind.
  EXPECT_TRUE(DeleteFile("Sort.$$$"));
  EXPECT_FALSE(FileExists("sort.$$$"));
}

TEST_F(FileNamesTest, RenameFindsTheSourceAndReplacesTheTargetInAnyCase) {
  WriteBytes("kesto.ddd", "new log");
  WriteBytes("Kesto.Dat", "old log");
  // The target's existing entry is Kesto.Dat, and the rename must land on that spelling or two
  // logs would remain.
  ASSERT_TRUE(RenameFile("KESTO.DDD", "KESTO.DAT"));
  EXPECT_FALSE(FileExists("KESTO.DDD"));
  EXPECT_EQ(ReadBytes("Kesto.Dat"), "new log");
  EXPECT_FALSE(std::filesystem::exists("KESTO.DAT")) << "the existing entry is replaced";

  WriteBytes("heading", "h");
  ASSERT_TRUE(RenameFile("HEADING", "heading.old"));
  // No such target existed, so the new name is in capitals although small letters were asked for.
  EXPECT_EQ(ReadBytes("HEADING.OLD"), "h");

  // Cleared so that ENOENT must come from this rename.
  errno = 0;
  EXPECT_FALSE(RenameFile("MISSING", "OTHER"));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace kesto::platform
