/*
 * Checks how a set of log files is swapped for new ones under an intent file, KESTO.MNT.
 * DecodeIntent must read what EncodeIntent writes and refuse damaged text with a reason. The
 * fixture puts old targets and new work files into a temporary directory; ReplaceLogFiles swaps
 * the set, and FinishLogReplacement completes a run that was cut off. A throwing step hook plays
 * the part of a killed process, so the finish has to work from the files left on disk.
 */
#include "logdata/log_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "logdata/tests/temp_dir.h"

namespace kesto::logdata {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

const std::string kValid =
    "KESTO REPLACE 1\r\n"
    "KESTO.DDD KESTO.DAT 600\r\n"
    "SCRATCH.IDX KESTO.IDX 1030\r\n"
    "QSL.DDD QSL.IDX 2054\r\n"
    "KESTOQSL.DDD KESTO.QSL 512\r\n"
    "END\r\n";

TEST(IntentFileTest, EncodesTheDocumentedLines) {
  EXPECT_EQ(EncodeIntent({600, 1030, 2054, 512}), kValid);
  std::string why;
  auto sizes = DecodeIntent(kValid, &why);
  ASSERT_TRUE(sizes) << why;
  EXPECT_EQ(*sizes, (ReplacementSizes{600, 1030, 2054, 512}));
  // Decoding is more lenient than encoding: bare line feeds and lower-case file names are accepted
  // too.
  std::string lf_only = "KESTO REPLACE 1\nKESTO.DDD KESTO.DAT 6\nscratch.idx kesto.idx 7\n"
                        "QSL.DDD QSL.IDX 8\nKESTOQSL.DDD KESTO.QSL 9\nEND\n";
  sizes = DecodeIntent(lf_only, &why);
  ASSERT_TRUE(sizes) << why;
  EXPECT_EQ(*sizes, (ReplacementSizes{6, 7, 8, 9}));
}

TEST(IntentFileTest, DamagedFilesAreRefusedWithAReason) {
  // Changes the first match. The searched text has to occur in kValid, since a failed find would
  // make text.replace throw.
  auto replace = [](std::string from, std::string to) {
    std::string text = kValid;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The cut at 40 characters falls right after 600 and loses the line end: 17 for the heading line
  // and 23 for the pair. The NUL case passes its length, 7, or the name would end at QSL.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another heading", replace("REPLACE 1", "REPLACE 2")},
      {"cut before END", kValid.substr(0, kValid.find("END"))},
      {"cut inside a line", kValid.substr(0, 40)},
      {"a line after END", kValid + "X\r\n"},
      {"a foreign target", replace("KESTO.DAT", "../etc/x")},
      {"pairs swapped", replace("KESTO.DDD KESTO.DAT", "SCRATCH.IDX KESTO.DAT")},
      {"a size with a sign", replace(" 600", " -600")},
      {"no size", replace(" 600", " ")},
      {"a huge size", replace(" 600", " 9999999999999999999")},
      {"NUL in a name", replace("QSL.DDD", std::string("QSL\0DDD", 7))},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(DecodeIntent(c.text, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// Old files hold "old", new work files hold "new" and a byte for the pair.
class ReplacementTest : public ::testing::Test {
 protected:
  // The loops below call this again to restore the set, because a finished round has used up the
  // work files.
  void SetUp() override {
    for (size_t i = 0; i < kReplacementPairs.size(); ++i) {
      WriteAll(std::string(kReplacementPairs[i].target), Bytes("old", i));
      WriteAll(std::string(kReplacementPairs[i].work), Bytes("newer", i));
    }
  }
  // The hook outlives the test object, so one left set would throw in a later test of the same
  // process.
  void TearDown() override { SetReplacementStepHook(nullptr); }
  // The digit ties the contents to their pair: "newer2" in the target of pair 0 would reveal a
  // mix-up.
  static std::vector<unsigned char> Bytes(const std::string& text, size_t i) {
    std::vector<unsigned char> b(text.begin(), text.end());
    b.push_back(static_cast<unsigned char>('0' + i));
    return b;
  }
  void ExpectNewSet() {
    for (size_t i = 0; i < kReplacementPairs.size(); ++i) {
      EXPECT_EQ(ReadAll(std::string(kReplacementPairs[i].target)), Bytes("newer", i)) << i;
      EXPECT_FALSE(std::filesystem::exists(std::string(kReplacementPairs[i].work))) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(std::string(kIntentFileName)));
  }
  TempDir dir_;
};

TEST_F(ReplacementTest, ReplacesAllFourAndRemovesTheIntent) {
  std::string error;
  ASSERT_TRUE(ReplaceLogFiles(&error)) << error;
  ExpectNewSet();
  EXPECT_EQ(FinishLogReplacement(&error), FinishResult::kNothingDue);
}

// A refused start must leave no intent behind, or the next start-up would try to finish a set that
// lacks a file.
TEST_F(ReplacementTest, AMissingWorkFileChangesNothing) {
  std::filesystem::remove("QSL.DDD");
  std::string error;
  EXPECT_FALSE(ReplaceLogFiles(&error));
  EXPECT_EQ(error, "QSL.DDD is missing");
  EXPECT_EQ(ReadAll("KESTO.DAT"), Bytes("old", 0));
  EXPECT_FALSE(std::filesystem::exists(std::string(kIntentFileName)));
}

// Each step of the replacement interrupted (the hook throws where a kill
// would stop the process); the start-up's finish completes it.
TEST_F(ReplacementTest, AnInterruptionAtEveryStepIsFinishedAtStartUp) {
  static int stop_at;
  for (stop_at = 0; stop_at <= 4; ++stop_at) {
    SetUp();
    // With a left-over intent removed, the check below proves that this round wrote its own before
    // the hook threw.
    std::filesystem::remove(std::string(kIntentFileName));
    SetReplacementStepHook([](int step) {
      if (step == stop_at) throw step;
    });
    std::string error;
    EXPECT_THROW(ReplaceLogFiles(&error), int);
    SetReplacementStepHook(nullptr);
    ASSERT_TRUE(std::filesystem::exists(std::string(kIntentFileName))) << stop_at;
    EXPECT_EQ(FinishLogReplacement(&error), FinishResult::kFinished) << error;
    ExpectNewSet();
  }
}

TEST_F(ReplacementTest, FilesThatDisagreeWithTheIntentAreLeftAlone) {
  // A work file of another size than recorded.
  WriteAll(std::string(kIntentFileName), std::vector<unsigned char>(kValid.begin(), kValid.end()));
  std::string error;
  // The intent records 600 bytes for KESTO.DDD, but the fixture wrote the 6 bytes of "newer0". On
  // such a mismatch the old log must stay in place, and the intent stays too.
  EXPECT_EQ(FinishLogReplacement(&error), FinishResult::kDamaged);
  EXPECT_EQ(error, "KESTO.DDD is not the size KESTO.MNT records");
  EXPECT_EQ(ReadAll("KESTO.DAT"), Bytes("old", 0));
  EXPECT_TRUE(std::filesystem::exists(std::string(kIntentFileName)));

  WriteAll(std::string(kIntentFileName), {'x'});
  EXPECT_EQ(FinishLogReplacement(&error), FinishResult::kDamaged);
  EXPECT_EQ(error, "KESTO.MNT is damaged: not an intent file of this version");
  EXPECT_EQ(ReadAll("KESTO.DAT"), Bytes("old", 0));
}

// A log with a companion file replaces it in the same set: the intent
// names a fifth pair, and a kill at any step is finished with it.
TEST_F(ReplacementTest, TheCompanionIsTheFifthFileOfTheSet) {
  const std::string with =
      "KESTO REPLACE 2\r\nKESTO.DDD KESTO.DAT 1\r\nSCRATCH.IDX KESTO.IDX 2\r\n"
      "QSL.DDD QSL.IDX 3\r\nKESTOQSL.DDD KESTO.QSL 4\r\nKESTOADX.DDD KESTO.ADX 5\r\nEND\r\n";
  EXPECT_EQ(EncodeIntent({1, 2, 3, 4}, 5), with);
  std::string why;
  std::optional<std::int64_t> companion;
  ASSERT_TRUE(DecodeIntent(with, &why, &companion)) << why;
  EXPECT_EQ(companion, 5);
  // The variable still holds 5 from the call before, so decoding a four-pair intent has to reset
  // it.
  ASSERT_TRUE(DecodeIntent(kValid, &why, &companion));
  EXPECT_FALSE(companion);
  std::string four_lines = with;
  four_lines.erase(four_lines.find("KESTOADX"), std::string("KESTOADX.DDD KESTO.ADX 5\r\n").size());
  // Heading 2 demands the companion line, so four pairs under it count as damage and not as a set
  // without a companion.
  EXPECT_FALSE(DecodeIntent(four_lines, &why));

  static int stop_at;
  // Rounds 0 to 5 are cut off by the hook, one more than for the four-file set; round 6 runs
  // through without it.
  for (stop_at = 0; stop_at <= 6; ++stop_at) {
    SetUp();
    // SetUp covers the four fixed pairs, so the companion's files are written here, with the digit
    // 4.
    WriteAll(std::string(kCompanionPair.target), Bytes("old", 4));
    WriteAll(std::string(kCompanionPair.work), Bytes("newer", 4));
    SetReplacementStepHook([](int step) {
      if (step == stop_at) throw step;
    });
    std::string error;
    if (stop_at < 6) {
      EXPECT_THROW(ReplaceLogFiles(&error, true), int);
      SetReplacementStepHook(nullptr);
      EXPECT_EQ(FinishLogReplacement(&error), FinishResult::kFinished) << error;
    } else {
      SetReplacementStepHook(nullptr);
      ASSERT_TRUE(ReplaceLogFiles(&error, true)) << error;
    }
    ExpectNewSet();
    EXPECT_EQ(ReadAll(std::string(kCompanionPair.target)), Bytes("newer", 4)) << stop_at;
    EXPECT_FALSE(std::filesystem::exists(std::string(kCompanionPair.work)));
  }
}

}  // namespace
}  // namespace kesto::logdata
