// The start-up write check, and the reason a record file cannot be made, as
// an ordinary user sees them.
#include "platform/files/write_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files/record_file.h"
#include "platform/tests/temp_dir.h"
#include "platform/tests/unprivileged.h"

namespace kesto::platform::testing {
namespace {

// Sets up a writable log and a directory "ro" that takes no new files but holds one writable file.
// The checks run in a child without root's rights, since root would be let past these modes.
class WriteCheckTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // The child may run as another user, who needs this directory open; the files get explicit
    // modes below for the same reason, whatever the umask took away.
    chmod(dir().c_str(), 0777);
    WriteBytes("KESTO.DAT", std::string(200, ' '));
    WriteBytes("kesto.idx", std::string(1030, '\0'));
    std::filesystem::create_directory("ro");
    WriteBytes("ro/QSL.IDX", "");
    chmod("KESTO.DAT", 0666);
    chmod("kesto.idx", 0666);
    chmod("ro/QSL.IDX", 0666);
    // Closed last, because the file inside has to be created first.
    chmod("ro", 0555);
  }
  void TearDown() override {
    // Without write permission here an ordinary user could not remove the file inside.
    chmod("ro", 0755);
    TempDirTest::TearDown();
  }

  // What FirstUnwritable says, as text, when run as an ordinary user.
  static std::string Check(const std::vector<std::string_view>& names) {
    return RunUnprivileged([&names] {
             // The child's output is the result, so an empty text means that nothing was refused.
             if (auto refusal = FirstUnwritable(names)) {
               std::printf("%s: %s", refusal->name.c_str(), std::strerror(refusal->error));
             }
             return 0;
           })
        .output;
  }
};

TEST_F(WriteCheckTest, TheFirstFileThatCannotBeWrittenWithItsReason) {
  // KESTO.QSL does not exist but could be created, so it counts as writable. ro/QSL.IDX passes as
  // well: writing needs the mode of the file, creating needs that of the directory.
  const struct {
    const char* what;
    std::vector<std::string_view> names;
    const char* mode_file;  // made read-only first, or nullptr
    std::string expected;
  } cases[] = {
      {"all writable", {"KESTO.DAT", "KESTO.IDX", "ro/QSL.IDX", "KESTO.QSL"}, nullptr, ""},
      {"read-only log", {"KESTO.DAT", "KESTO.IDX"}, "KESTO.DAT", "KESTO.DAT: Permission denied"},
      {"read-only index found in any case",
       {"KESTO.DAT", "KESTO.IDX"},
       "kesto.idx",
       "kesto.idx: Permission denied"},
      {"missing file in a read-only directory",
       {"ro/QSL.IDX", "ro/KESTO.QSL"},
       nullptr,
       "ro/KESTO.QSL: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode_file) chmod(c.mode_file, 0444);
    EXPECT_EQ(Check(c.names), c.expected);
    if (c.mode_file) chmod(c.mode_file, 0666);
  }
  EXPECT_EQ(ReadBytes("KESTO.DAT"), std::string(200, ' '));  // nothing was written
  EXPECT_FALSE(std::filesystem::exists("ro/KESTO.QSL"));
}

TEST_F(WriteCheckTest, AFileThatCannotBeMadeIsReportedWithTheRealReason) {
  const ChildRun run = RunUnprivileged([] {
    RecordFile file("ro/KESTO.QSL", 512);
    return 0;
  });
  // The constructor itself ends the child with 2. The body would return 0, and a failed change of
  // user would give 126.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.output, "kesto: cannot open ro/KESTO.QSL: Permission denied\n");
}

}  // namespace
}  // namespace kesto::platform::testing
