/*
 * Checks that reference files missing from the working directory are copied there from a delivery
 * directory. The fixture fills a share directory, points KESTO_DATA_DIR at it and makes an empty
 * log directory current, so the relative names in the tests all mean files in log. The tests then
 * compare the returned names and the bytes on disk, and the last one expects the process to exit.
 */
#include "platform/files/reference_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/env_guard.h"
#include "platform/tests/temp_dir.h"

namespace kesto::platform {
namespace {

class ReferenceFilesTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories("share/sub");
    std::filesystem::create_directory("log");
    WriteBytes("share/DXCC.DAT", "delivered dxcc\r\n");
    WriteBytes("share/BEAMHEAD.DAT", "delivered beamhead\r\n");
    // The length is given because the text holds a zero byte; built from the literal alone it
    // would end after "rdf".
    WriteBytes("share/LogBook.rdf", std::string("rdf\0\x01", 5));
    WriteBytes("share/README.md", "about the data");
    WriteBytes("share/LICENSE.txt", "terms");
    WriteBytes("share/CMakeLists.txt", "install()");
    WriteBytes("share/.gitattributes", "x");
    WriteBytes("share/sub/OTHER.DAT", "not copied");
    data_dir_.Set((dir() / "share").string());
    // Done last, since the relative paths above are meant for the temporary directory itself.
    std::filesystem::current_path("log");
  }
  testing::EnvGuard data_dir_{"KESTO_DATA_DIR"};
};

TEST_F(ReferenceFilesTest, DirectoryComesFromTheEnvironmentForTests) {
  EXPECT_EQ(ReferenceDirectory(), (dir() / "share").string());
}

TEST_F(ReferenceFilesTest, CopiesTheMissingFilesUnderTheirNames) {
  const std::vector<std::string> copied = CopyMissingReferenceFiles();
  EXPECT_EQ(copied, (std::vector<std::string>{"BEAMHEAD.DAT", "DXCC.DAT", "LogBook.rdf"}));
  EXPECT_EQ(ReadBytes("DXCC.DAT"), "delivered dxcc\r\n");
  EXPECT_EQ(ReadBytes("LogBook.rdf"), std::string("rdf\0\x01", 5));
  std::vector<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    present.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted before they are compared with
  // the returned list.
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, copied) << "documentation, build files and folders stay behind";
  EXPECT_TRUE(CopyMissingReferenceFiles().empty()) << "a second run copies nothing";
}

TEST_F(ReferenceFilesTest, NeverOverwritesAFileOfAnyCase) {
  WriteBytes("dxcc.dat", "operator's own list");
  WriteBytes("LOGBOOK.RDF", "edited report");
  EXPECT_EQ(CopyMissingReferenceFiles(), (std::vector<std::string>{"BEAMHEAD.DAT"}));
  EXPECT_EQ(ReadBytes("dxcc.dat"), "operator's own list");
  EXPECT_EQ(ReadBytes("LOGBOOK.RDF"), "edited report");
  // On a file system that tells case apart, a copy would appear as a second file beside the
  // operator's one.
  EXPECT_FALSE(std::filesystem::exists("DXCC.DAT"));
  EXPECT_FALSE(std::filesystem::exists("LogBook.rdf"));
}

using ReferenceFilesDeathTest = ReferenceFilesTest;

TEST_F(ReferenceFilesDeathTest, MissingDirectoryIsAPlatformError) {
  data_dir_.Set((dir() / "nowhere").string());
  EXPECT_EXIT(CopyMissingReferenceFiles(), ::testing::ExitedWithCode(2),
              "kesto: cannot read .*nowhere: No such file or directory");
}

}  // namespace
}  // namespace kesto::platform
