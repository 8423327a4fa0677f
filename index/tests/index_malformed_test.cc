// Damaged files end in the read error report, never in a crash, and the
// integrity check names the fault; the report itself ends the program.

#include <filesystem>
#include <functional>
#include <string>

#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

// These tests damage the bytes of a closed index file and require both the integrity check and the
// engine to notice. Build() makes a sound three-level tree in T.IDX, a test changes some bytes and
// writes them back, then Check() inspects the file and Exercise() drives the engine through it.
// The engine's report reaches the tests as a thrown FatalReport. The death tests clear the handler
// first, so that the report prints its message and ends the child process with status 1.
class IndexMalformedTest : public IndexTest {
 protected:
  // Adding 100000 keeps the digits at six, so key order is number order. A key has 20 bytes and
  // its entry 8 + 20 + 1 = 29, so a node of 1014 holds at most 34 entries. Two levels then hold at
  // most 34 + 35 * 34 = 1224, and the 1500 entries of Build() need a third.
  static std::string Call(int i) { return "K" + std::to_string(100000 + i) + "LONGERKEYTEXT"; }

  // A tree of three levels with a few blocks on the free list; returns the
  // position of the root's leftmost child (an inner node).
  int32_t Build() {
    EXPECT_EQ(IdxCreate("T.IDX", 1, 0), 1);
    for (int i = 0; i < 1500; ++i) IdxAdd(Call(i).c_str(), i + 2, 0);
    // Duplicates are on, so the record number must match as well: key number i * 5 was added with
    // record i * 5 + 2.
    for (int i = 0; i < 300; ++i) IdxDelete(Call(i * 5).c_str(), i * 5 + 2, 0);
    EXPECT_EQ(IdxClose(0), 1);
    std::string b = ReadBytes("T.IDX");
    // The damage cases rely on both facts: with height 3 the root's child is an inner node, and
    // the free-list cases need a list that is not empty.
    EXPECT_EQ(Short(b, 1028), 3);
    EXPECT_NE(Long(b, 1024), -1);
    return Long(b, 6);
  }

  // Opens, walks both ways, finds and adds; returns the fatal report code, or
  // -1 when everything went through.
  static int Exercise() {
    try {
      IdxOpen("T.IDX", 1, 0);
      Walk(0);
      WalkBackward(0);
      IdxFind(Call(700).c_str(), 0);
      // Walks and finds follow the links of the tree; these additions split nodes and so need
      // blocks, which brings a damaged free list into play.
      for (int i = 0; i < 3000; ++i) IdxAdd(Call(i).c_str(), 9, 0);
      IdxClose(0);
    } catch (const FatalReport& report) {
      // The report leaves slot 0 open in the middle of an operation. Dropping it here lets the
      // next case use the slot again.
      IdxAbandonAll();
      return report.code;
    }
    return -1;
  }
};

TEST_F(IndexMalformedTest, DamageIsReportedNotCrashedOn) {
  struct Case {
    const char* what;
    std::function<void(std::string&, int32_t inner)> damage;
  } cases[] = {
      {"header cut short", [](std::string& b, int32_t) { b.resize(1029); }},
      {"last block cut short", [](std::string& b, int32_t) { b.resize(b.size() - 100); }},
      {"height above 8", [](std::string& b, int32_t) { PutShortAt(b, 1028, 9); }},
      {"height 0", [](std::string& b, int32_t) { PutShortAt(b, 1028, 0); }},
      {"height too small", [](std::string& b, int32_t) { PutShortAt(b, 1028, 2); }},
      {"root used beyond 1014", [](std::string& b, int32_t) { PutShortAt(b, 4, 1015); }},
      {"root entry past used", [](std::string& b, int32_t) { PutShortAt(b, 4, Short(b, 4) - 3); }},
      {"child outside the file",
       [](std::string& b, int32_t) { PutLongAt(b, 6, 1030 + 1024 * 100000); }},
      {"child off the block grid", [](std::string& b, int32_t) { PutLongAt(b, 6, 1031); }},
      {"child pointing at the header", [](std::string& b, int32_t) { PutLongAt(b, 6, 0); }},
      {"child cycle",
       [](std::string& b, int32_t inner) { PutLongAt(b, inner + 6, inner); }},
      {"node used beyond 1014",
       [](std::string& b, int32_t inner) { PutShortAt(b, inner + 4, 2000); }},
      {"negative used", [](std::string& b, int32_t inner) { PutShortAt(b, inner + 4, -8); }},
      {"key without its 0 byte",
       [](std::string& b, int32_t inner) {
         // The first key starts at 18: 10 bytes of node head, then 4 for the child and 4 for the
         // record. The length has to be taken before its 0 byte is overwritten.
         size_t length = std::string(b.c_str() + inner + 18).size();
         // Shrinks the used area to this one entry, 20 + 9 = 29 bytes, so that the byte replaced
         // next is the last one in use and the key has no end inside the area.
         PutShortAt(b, inner + 4, static_cast<int>(length) + 9);
         b[inner + 18 + length] = 'X';
       }},
      {"wrong own position",
       [](std::string& b, int32_t inner) { PutLongAt(b, inner, inner + 1024); }},
      {"free list head into the tree",
       [](std::string& b, int32_t inner) { PutLongAt(b, 1024, inner); }},
      {"free list head outside the file",
       [](std::string& b, int32_t) { PutLongAt(b, 1024, 1030 + 1024 * 100000); }},
      {"free list running into the tree",
       [](std::string& b, int32_t inner) { PutLongAt(b, Long(b, 1024), inner); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new file for each case, so that no damage carries over from the case before.
    int32_t inner = Build();
    std::string b = ReadBytes("T.IDX");
    c.damage(b, inner);
    WriteBytes("T.IDX", b);
    CheckResult r = Check("T.IDX");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.fault, "");
    EXPECT_EQ(Exercise(), kReadError);
  }
}

TEST_F(IndexMalformedTest, UndamagedFileGoesThrough) {
  Build();
  EXPECT_TRUE(Check("T.IDX").ok);
  // The control for the damage cases: the same operations on a sound file give no report, so the
  // reports there come from the damage.
  EXPECT_EQ(Exercise(), -1);
  EXPECT_TRUE(Check("T.IDX").ok) << Check("T.IDX").fault;
}

TEST_F(IndexMalformedTest, CheckerNamesTheFault) {
  Build();
  std::string b = ReadBytes("T.IDX");
  PutShortAt(b, 1028, 9);
  WriteBytes("T.IDX", b);
  EXPECT_EQ(Check("T.IDX").fault, "height 9 outside 1 to 8");
  b.resize(2000);
  WriteBytes("T.IDX", b);
  // The height of 9 is still in these bytes, yet the size is the fault named: it is judged first.
  // 2000 lies between the valid sizes 1030 and 2054.
  EXPECT_EQ(Check("T.IDX").fault, "file size 2000 is not 1030 + 1024 * k");
  EXPECT_EQ(Check("MISSING.IDX").fault, "cannot read MISSING.IDX");
}

TEST_F(IndexMalformedTest, FailedWriteIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  try {
    // Creation writes the header at once, so the failure shows here, at position 0. Writes to
    // /dev/full fail as on a disk without space.
    IdxCreate("/dev/full", 1, 0);
    FAIL() << "the write to a full device went through";
  } catch (const FatalReport& report) {
    EXPECT_EQ(report.code, kWriteError);
    EXPECT_EQ(report.number, 0);
  }
}

TEST_F(IndexMalformedTest, ReadErrorNamesTheBlock) {
  int32_t inner = Build();
  std::string b = ReadBytes("T.IDX");
  PutShortAt(b, inner + 4, 1015);
  WriteBytes("T.IDX", b);
  try {
    IdxOpen("T.IDX", 1, 0);
    // The descent to the first entry passes through the root's leftmost child, the damaged block.
    // The number reported is that block's position in the file.
    IdxFirst(0);
    FAIL() << "no report";
  } catch (const FatalReport& report) {
    EXPECT_EQ(report.code, kReadError);
    EXPECT_EQ(report.number, inner);
  }
}

using IndexFatalDeathTest = IndexMalformedTest;

TEST_F(IndexFatalDeathTest, MissingFileEndsTheProgram) {
  // EXPECT_EXIT runs the block in a child process, so clearing the handler there leaves this
  // process's handler in place.
  EXPECT_EXIT(
      {
        SetIdxFatalHandler(nullptr);
        IdxOpen("NOFILE.IDX", 1, 0);
      },
      ::testing::ExitedWithCode(1), "\n  ERROR - CANNOT OPEN/CLOSE FILE - Record Number 0\n");
}

TEST_F(IndexFatalDeathTest, TruncatedFileEndsTheProgram) {
  // 500 bytes are less than the 1030 of the header, so the read at position 0 comes up short.
  WriteBytes("T.IDX", std::string(500, '\0'));
  EXPECT_EXIT(
      {
        SetIdxFatalHandler(nullptr);
        IdxOpen("t.idx", 1, 0);
      },
      ::testing::ExitedWithCode(1), "  ERROR WHILE READING FILE - Record Number 0");
}

TEST_F(IndexFatalDeathTest, AMissingLogIndexNamesTheFileAndTheRemedy) {
  EXPECT_EXIT(
      {
        SetIdxFatalHandler(nullptr);
        IdxOpen("KESTO.IDX", 1, 0);
      },
      ::testing::ExitedWithCode(1),
      "  ERROR - CANNOT OPEN/CLOSE FILE - Record Number 0\n"
      "  KESTO.IDX cannot be opened: run vandrell in this directory to rebuild it\n");
}

TEST_F(IndexFatalDeathTest, ADamagedLogIndexNamesTheFileAndTheRemedy) {
  WriteBytes("KESTO.IDX", std::string(500, '\0'));
  EXPECT_EXIT(
      {
        SetIdxFatalHandler(nullptr);
        IdxOpen("kesto.idx", 1, 0);
      },
      ::testing::ExitedWithCode(1),
      "  ERROR WHILE READING FILE - Record Number 0\n"
      "  KESTO.IDX is damaged: move it aside and run vandrell in this directory to rebuild it\n");
}

TEST(IdxFatalAdvice, NamesTheFileAndWhatToDo) {
  struct Case {
    int code;
    const char* file;
    const char* advice;
  };
  // The advice drops the directory and puts the name in capitals: "/logs/qsl.idx" becomes QSL.IDX.
  // Only KESTO.IDX and QSL.IDX are shown with a way to rebuild them; other names get the bare
  // fault, and no name gives no advice.
  const Case cases[] = {
      {kOpenCloseError, "KESTO.IDX",
       "  KESTO.IDX cannot be opened: run vandrell in this directory to rebuild it"},
      {kOpenCloseError, "/logs/qsl.idx",
       "  QSL.IDX cannot be opened: run vandrell in this directory to make it anew"},
      {kReadError, "QSL.IDX",
       "  QSL.IDX is damaged: move it aside and run vandrell in this directory to make it anew"},
      {kWriteError, "KESTO.IDX",
       "  KESTO.IDX cannot be written: check the free space on the disk and that the file may be "
       "written"},
      {kOpenCloseError, "BEAMHEAD.IDX", "  BEAMHEAD.IDX cannot be opened"},
      {kReadError, "SCRATCH.IDX", "  SCRATCH.IDX is damaged"},
      {kReadError, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IdxFatalAdvice(c.code, c.file), c.advice) << c.file;
}

TEST(IdxFatalText, FillsMessageAndNumber) {
  EXPECT_EQ(IdxFatalText(kWriteError, 2054), "  ERROR WHILE WRITING FILE - Record Number 2054");
}

}  // namespace
}  // namespace kesto::index::testing
