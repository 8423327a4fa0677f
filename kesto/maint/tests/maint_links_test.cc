// A log whose files are symbolic links into another directory: maintenance
// replaces the files the links lead to and keeps the links; links into
// different directories are refused before anything is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "index/check.h"
#include "kesto/maint/maint_run.h"
#include "kesto/maint/tests/maint_fixture.h"

namespace kesto::maint {
namespace {

namespace fs = std::filesystem;

class MaintLinksTest : public testing::MaintFixture {
 protected:
  void WriteSomeContacts() { WriteLog(MixedContacts(200)); }
  // Moves each of the log's files into `dir` (under the same name) and
  // leaves a relative link in its place.
  static void LinkInto(const std::string& name, const std::string& dir) {
    fs::create_directories(dir);
    fs::rename(name, fs::path(dir) / name);
    fs::create_symlink(fs::path(dir) / name, name);
  }
};

TEST_F(MaintLinksTest, TheLinksStayAndTheFilesTheyLeadToAreReplaced) {
  WriteSomeContacts();
  // What a run on the same log without links makes.
  const auto before = LogFileBytes();
  ASSERT_TRUE(RunWith().replaced);
  const auto expected = LogFileBytes();
  ASSERT_NE(expected.at("KESTO.DAT"), before.at("KESTO.DAT"));
  for (const auto& [name, bytes] : before) testing::WriteFile(name, bytes);

  for (const char* name : testing::kLogFiles) LinkInto(name, "store");
  MaintOutcome outcome = RunWith();
  ASSERT_TRUE(outcome.replaced) << outcome.message;
  for (const char* name : testing::kLogFiles) {
    EXPECT_TRUE(fs::is_symlink(name)) << name;
    EXPECT_EQ(testing::ReadFile((fs::path("store") / name).string()), expected.at(name)) << name;
  }
  EXPECT_TRUE(index::CheckIndexFile("store/KESTO.IDX").ok);
  EXPECT_TRUE(index::CheckIndexFile("store/QSL.IDX").ok);
  for (const auto& entry : fs::directory_iterator("store")) {
    EXPECT_EQ(entry.path().extension(), entry.path().filename() == "KESTO.QSL"   ? ".QSL"
                                        : entry.path().filename() == "KESTO.DAT" ? ".DAT"
                                                                                 : ".IDX")
        << "left in store: " << entry.path();
  }
  // A second run goes through the same links.
  ASSERT_TRUE(RunWith().replaced);
  EXPECT_TRUE(fs::is_symlink("KESTO.DAT"));
}

TEST_F(MaintLinksTest, LinksIntoDifferentDirectoriesAreRefusedAndNamed) {
  WriteSomeContacts();
  LinkInto("KESTO.DAT", "one");
  LinkInto("KESTO.IDX", "two");
  const auto before = LogFileBytes();
  MaintOutcome outcome = RunWith();
  EXPECT_FALSE(outcome.replaced);
  EXPECT_NE(outcome.message.find("KESTO.DAT, KESTO.IDX are symbolic links"), std::string::npos)
      << outcome.message;
  EXPECT_EQ(LogFileBytes(), before);
  EXPECT_TRUE(fs::is_symlink("KESTO.DAT"));
  EXPECT_TRUE(fs::is_symlink("KESTO.IDX"));
  for (const char* leftover :
       {"KESTO.DDD", "SCRATCH.IDX", "QSL.DDD", "KESTOQSL.DDD", "KESTO.MNT"}) {
    EXPECT_FALSE(fs::exists(leftover)) << leftover;
  }
}

}  // namespace
}  // namespace kesto::maint
