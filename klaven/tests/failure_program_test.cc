// Bad command lines and failures of the real program: exit codes, messages,
// and the in-place file intact afterwards.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "klaven/memory_budget.h"
#include "klaven/tests/klaven_run.h"

namespace kesto::klaven::testing {
namespace {

const char kUsage[] = "USAGE: klaven input_file output_file rec_len\n";

// The generator gives 32-bit numbers, so a line is at most ten digits and a line feed, 11 bytes.
// The same seed gives the same data each time.
std::string Lines(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string data;
  for (size_t i = 0; i < n; ++i) data += std::to_string(rng()) + "\n";
  return data;
}

struct FailureCase {
  const char* what;
  std::vector<std::string> args;  // run in the case's directory
  int exit_code;
  std::string message;  // the whole standard error (runs use -q where it matters)
  // 0 sets no limit, so most rows leave it out.
  off_t file_size_limit = 0;
};

// Each test gets its own directory with the same five entries. The cases of one test share it,
// which works because Check expects every case to leave it as it was.
class FailureProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    small_ = Lines(2000, 1);  // one batch
    // At least two runs: lines of at most 11 bytes, and runs are packed at
    // the records' own length.
    big_ = Lines(2 * RecordsPerRunOf(11, 258) + 1000, 2);
    WriteFile(dir_ / "small", small_);
    WriteFile(dir_ / "big", big_);
    // The first line fits the default record length of 258 and the second, 300 long, does not, so
    // the error must name record 2.
    WriteFile(dir_ / "long", "abc\n" + std::string(300, 'x') + "\n");
    // Given as a work directory, this makes any path below it fail with "Not a directory".
    WriteFile(dir_ / "afile", "not a directory\n");
    mkdir((dir_ / "adir").c_str(), 0755);
  }

  // Runs one case and compares the exit code, the whole standard error, both sort inputs and the
  // list of names. It suits only cases that leave no new file: a successful sort to a new name
  // would fail the last comparison.
  void Check(const FailureCase& c) {
    SCOPED_TRACE(c.what);
    RunSpec spec{c.args, dir_.path(), "", c.file_size_limit};
    RunResult r = RunProgram(spec);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(ReadFile(dir_ / "small"), small_) << "in-place file changed";
    EXPECT_EQ(ReadFile(dir_ / "big"), big_) << "in-place file changed";
    // Entries() sorts its names, so the expected list must be in order too.
    EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"adir", "afile", "big", "long", "small"}))
        << "work or temporary files left behind";
  }

  TempDir dir_;
  std::string small_, big_;
};

TEST_F(FailureProgramTest, BadCommandLines) {
  const std::string usage = kUsage;
  // Rows refused while reading the arguments end with the usage text; the last three, whose
  // arguments parse, give their own message alone.
  const FailureCase cases[] = {
      {"unknown option", {"-x", "small", "small"}, 1, "Invalid option: -x\n" + usage},
      {"option after the names", {"small", "small", "-Zed"}, 1, "Invalid option: -Zed\n" + usage},
      {"argument not a number", {"small", "small", "abc"}, 1, "Invalid argument: abc.\n" + usage},
      {"field without length", {"small", "small", "80", "3"}, 1, "Invalid argument: 3.\n" + usage},
      {"field with trailing text",
       {"small", "small", "3:2:dx"},
       1,
       "Invalid argument: 3:2:dx.\n" + usage},
      {"field ending before it starts",
       {"small", "small", "5-3"},
       1,
       "Invalid argument: 5-3.\n" + usage},
      {"input without output", {"small"}, 1, usage},
      {"key sort onto itself",
       {"-q", "-k", "small", "small"},
       20,
       "With the key sort option (-k), the input and output files must be different.\n"},
      {"record length beyond memory",
       {"-q", "small", "small", "99999999999"},
       1,
       "Insufficient memory for input buffer!\n"},
      {"record length leaving no run memory",
       {"-q", "small", "small", "5000000"},
       12,
       "Major Error! Insufficient memory for Sort Array.\n"},
  };
  for (const FailureCase& c : cases) Check(c);
}

TEST_F(FailureProgramTest, FilesAndDevices) {
  // The work directory is looked at even for `small`, which needs no intermediate file, so the
  // missing `nowhere` fails at once. `afile` exists and passes that step; it fails only when a
  // file is to be made under it, which takes the larger `big`.
  const FailureCase cases[] = {
      {"missing input",
       {"-q", "nothing", "out"},
       2,
       "I can't find input file: nothing: No such file or directory\n"},
      {"input is a directory",
       {"-q", "adir", "out"},
       3,
       "I/O error on input file: Is a directory\n"},
      {"record too long", {"-q", "long", "long.out"}, 4, "Record #2 exceeds maximum length 258\n"},
      {"output is a directory",
       {"-q", "small", "adir"},
       7,
       "I can't create output file: adir: Is a directory\n"},
      {"work directory unreadable",
       {"-q", "-tnowhere", "small", "small"},
       15,
       "Bad getdfree(): No such file or directory\n"},
      {"intermediate file cannot be made",
       {"-q", "-tafile", "big", "big"},
       9,
       "I can't create sort intermediate file: afile/SORT.$$$: Not a directory\n"},
      {"key file cannot be made",
       {"-q", "-k", "-tafile", "big", "out"},
       13,
       "I can't create key file: afile/SORT.K$$: Not a directory\n"},
  };
  for (const FailureCase& c : cases) Check(c);
  // A file that fits one batch needs no intermediate file at all.
  RunResult one = RunProgram({{"-q", "-tafile", "small", "small.out"}, dir_.path()});
  // Run outside Check and after the loop, because small.out stays in the directory and would upset
  // the list of names.
  EXPECT_EQ(one.exit_code, 0) << one.err;
}

// The limit holds for each file the child writes, and a write beyond it fails with EFBIG, so no
// mount is needed. Exceeding it also raises SIGXFSZ, which by default ends a process; an exit code
// here therefore shows that the signal did not.
TEST_F(FailureProgramTest, FullDiskByFileSizeLimit) {
  // `small` is about 21 KB, well over 4096 bytes, so its output cannot be completed.
  const FailureCase cases[] = {
      {"output too large",
       {"-q", "small", "small"},
       8,
       "I/O error on output file: File too large\n",
       4096},
      {"intermediate too large",
       {"-q", "big", "big"},
       10,
       "I/O error on intermediate file: File too large\n",
       100000},
      {"key file too large",
       {"-q", "-k", "big", "out", "1:3"},
       8,
       "I/O error on key file: File too large\n",
       4096},
  };
  for (const FailureCase& c : cases) Check(c);
}

// A small tmpfs mounted on adir for the test's duration.
class SmallFileSystemTest : public FailureProgramTest {
 protected:
  // GTEST_SKIP returns from this function only, not from the test that called it. Each caller must
  // therefore look at `mounted_` and return by itself.
  void Mount(const char* size) {
    mnt_ = dir_ / "adir";
    std::string options = std::string("size=") + size;
    if (mount("tmpfs", mnt_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      GTEST_SKIP() << "no tmpfs to mount here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  // Runs before the fixture's members are destroyed, so the mount is gone from adir when TempDir
  // removes the tree; a directory still mounted on cannot be removed.
  void TearDown() override {
    if (mounted_) umount(mnt_.c_str());
  }

  std::string mnt_;
  // Set only after a successful mount, so TearDown never unmounts what this test did not mount.
  bool mounted_ = false;
};

TEST_F(SmallFileSystemTest, FreeSpaceIsCheckedBeforeWriting) {
  Mount("64k");
  if (!mounted_) return;
  std::string data = Lines(4000, 3);  // about 40 KiB
  WriteFile(mnt_ + "/in", data);
  // The input takes about 40 of the 64 KiB, which leaves some 24, too little for a second copy
  // beside it.
  RunSpec in_place{{"-q", "adir/in", "adir/in"}, dir_.path(), ""};
  RunResult r = RunProgram(in_place);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_EQ(r.err, "Insufficient space on output disk.\n");
  EXPECT_EQ(ReadFile(mnt_ + "/in"), data);
  // Now only the work directory is on the small mount and the output lies outside it, so the
  // intermediate disk is the one found short.
  RunSpec work{{"-q", "-tadir", "big", "big.out"}, dir_.path(), ""};
  r = RunProgram(work);
  EXPECT_EQ(r.exit_code, 6);
  EXPECT_EQ(r.err, "Insufficient space on intermediate disk.\n");
  // adir counts as one name here, so this shows that no big.out is left, not what the mount holds.
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"adir", "afile", "big", "long", "small"}));
}

TEST_F(SmallFileSystemTest, DiskFillingUpDuringAnInPlaceSortLeavesTheFile) {
  // 8m is 8,388,608 bytes. Input and new output take about 7 MB of it, leaving roughly 1.4 MB,
  // less than the intermediate file needs; either file alone fits beside the input.
  Mount("8m");
  if (!mounted_) return;
  // 3.5 MB of random ten-digit lines (two runs) passes both free-space
  // checks, but the intermediate file (the first run, its neighbours sharing
  // only their first few digits) and the new output together do not fit.
  std::string data;
  std::mt19937 rng(5);
  const size_t lines = RecordsPerRunOf(11, 258) + 10000;
  // The numbers run from 1000000000 to 3999999999, so every line has ten digits and is exactly the
  // 11 bytes that the line count above assumes.
  for (size_t i = 0; i < lines; ++i)
    data += std::to_string(1000000000u + rng() % 3000000000u) + "\n";
  WriteFile(mnt_ + "/in", data);
  RunResult r = RunProgram({{"-q", "adir/in", "adir/in"}, dir_.path(), ""});
  // 8 rather than 5 or 6: the free-space checks passed and a later write failed.
  EXPECT_EQ(r.exit_code, 8);
  EXPECT_EQ(r.err, "I/O error on output file: No space left on device\n");
  EXPECT_EQ(ReadFile(mnt_ + "/in"), data);
  // Neither the intermediate file nor the temporary output is left.
  std::vector<std::string> left;
  // Read while the tmpfs is still mounted, since unmounting discards its contents. If the
  // directory cannot be opened, `left` stays empty and the comparison below fails instead of
  // passing unnoticed.
  if (DIR* d = opendir(mnt_.c_str())) {
    while (struct dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') left.push_back(e->d_name);
    }
    closedir(d);
  }
  // readdir promises no order, which does not matter with a single name expected.
  EXPECT_EQ(left, std::vector<std::string>{"in"});
}

}  // namespace
}  // namespace kesto::klaven::testing
