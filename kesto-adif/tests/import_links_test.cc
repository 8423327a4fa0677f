// An import into a log whose files are symbolic links into another
// directory: the links stay, the files they lead to get the contacts, both
// when many contacts replace the four files and when a few are appended.
#include <gtest/gtest.h>

#include <filesystem>

#include "index/check.h"
#include "kesto-adif/tests/adif_fixture.h"

namespace kesto::adif::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogFiles[] = {"KESTO.DAT", "KESTO.IDX", "QSL.IDX", "KESTO.QSL"};

using ImportLinksTest = AdifTest;

TEST_F(ImportLinksTest, ALargeAndASmallImportKeepTheLinks) {
  std::vector<logdata::LogRecord> existing;
  for (int i = 0; i < 100; ++i)
    existing.push_back(Contact({.call = "SM" + std::to_string(i) + "X", .name = "Anna"}));
  struct Case {
    int contacts;
    const char* path;
  };
  for (const Case c : {Case{300, "replaced together"}, Case{3, "appended"}}) {
    fs::remove_all(log_);
    const fs::path plain = temp_.path() / "plain";
    const fs::path store = temp_.path() / "store";
    fs::remove_all(plain);
    fs::remove_all(store);
    // The same import into a log without links gives the expected files.
    MakeLog(plain, existing);
    ASSERT_EQ(In(plain,
                 [&] { return ImportLog(NumberedAdi(c.contacts), {.file_name = "in.adi"}).fault; }),
              "");
    MakeLog(store, existing);
    fs::create_directories(log_);
    for (const char* name : kLogFiles) fs::create_symlink(store / name, log_ / name);
    const ImportSummary summary =
        In(log_, [&] { return ImportLog(NumberedAdi(c.contacts), {.file_name = "in.adi"}); });
    ASSERT_EQ(summary.fault, "") << c.path;
    for (const char* name : kLogFiles) EXPECT_TRUE(fs::is_symlink(log_ / name)) << c.path << name;
    // The companion, new, is made beside the links, in the log directory.
    auto linked = LogFileBytes(store), expected = LogFileBytes(plain);
    linked["KESTO.ADX"] = LogFileBytes(log_).at("KESTO.ADX");
    EXPECT_EQ(linked, expected) << c.path;
    EXPECT_TRUE(index::CheckIndexFile((store / "KESTO.IDX").string()).ok) << c.path;
    EXPECT_TRUE(index::CheckIndexFile((store / "QSL.IDX").string()).ok) << c.path;
    EXPECT_EQ(Files(store).size(), 4u) << c.path;
  }
}

}  // namespace
}  // namespace kesto::adif::testing
