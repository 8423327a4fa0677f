// Work files are the sort's own: never the input, the output, another sort's
// work file or the target of a link left in the work directory.
#include "klaven/work_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "klaven/tests/klaven_run.h"

namespace kesto::klaven::testing {
namespace {

// More lines than one run holds, so every sort below writes runs.
constexpr size_t kLines = 60000;

// A line is a number below 10^12, so it has 1 to 12 digits, and the key 1:12 used below takes in
// the whole line. The same seed gives the same data again.
std::string NumberLines(size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::string data;
  for (size_t i = 0; i < n; ++i) data += std::to_string(rng() % 1000000000000ull) + "\n";
  return data;
}

// Puts nothing between the lines when joining them, so it counts on SplitLines leaving the newline
// on each line. The order is by bytes and not by value: 9 comes after 10.
std::string SortedLines(const std::string& data) {
  std::vector<std::string> lines = SplitLines(data);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l;
  return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(CreateWorkFileTest, FreshPrivateFileUnderAUniqueName) {
  TempDir dir;
  WriteFile(dir / "SORT.$$$", "the operator's file\n");
  NewWorkFile a = CreateWorkFile(dir.path(), "SORT.$$$", WorkFile::kIntermediate, 9, "x: ");
  NewWorkFile b = CreateWorkFile(dir.path(), "SORT.$$$", WorkFile::kKeyFile, 13, "x: ");
  EXPECT_NE(a.path, b.path);
  // The list holds copies of a and b, but a copied descriptor number names the same open file, so
  // closing it here closes the original.
  for (const NewWorkFile& f : {a, b}) {
    EXPECT_TRUE(StartsWith(f.path, dir / "SORT.$$$.")) << f.path;
    struct stat st;
    ASSERT_EQ(fstat(f.fd, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << f.path;
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(write(f.fd, "x", 1), 1);
    close(f.fd);
  }
  EXPECT_EQ(ReadFile(dir / "SORT.$$$"), "the operator's file\n");
  RemoveWorkFile(WorkFile::kIntermediate);
  RemoveWorkFile(WorkFile::kKeyFile);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"SORT.$$$"}));
}

// Files named like the work files of old are sorted as any other file.
TEST(WorkFileProgramTest, InputNamedLikeAWorkFileIsSortedAndKept) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {{"-q", "SORT.$$$", "SORT.$$$"}, "SORT.$$$", "SORT.$$$"},
      {{"-q", "SORT.$$$", "out"}, "SORT.$$$", "out"},
      {{"-q", "-k", "SORT.K$$", "out", "1:12"}, "SORT.K$$", "out"},
      {{"-q", "-k", "SORT.$$$", "out", "1:12"}, "SORT.$$$", "out"},
      {{"-q", "-k", "in", "SORT.K$$", "1:12"}, "in", "SORT.K$$"},
  };
  std::string data = NumberLines(kLines, 1);
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    TempDir dir;
    WriteFile(dir / c.input, data);
    RunSpec spec{c.args, dir.path()};
    RunResult r = RunProgram(spec);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Keys of 1:12 cover every line whole, so both sorts give the byte order.
    EXPECT_TRUE(ReadFile(dir / c.output) == SortedLines(data));
    if (c.input != c.output) {
      EXPECT_TRUE(ReadFile(dir / c.input) == data);
    }
    // A sort onto its own input names one file twice. Unique drops equal names only when they
    // stand side by side, so the names are sorted first; the directory must then hold these names
    // and no leftover.
    std::vector<std::string> names = {c.input, c.output};
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(dir.Entries(), names);
  }
}

TEST(WorkFileProgramTest, TwoSortsAtOnceInOneDirectoryKeepTheirOwnRecords) {
  for (bool key_sort : {false, true}) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::string(key_sort ? "-k" : "plain") + " round " + std::to_string(round));
      TempDir dir;
      // Seeds 10 to 12 and 20 to 22 give the two sorts different data in each round, so records
      // that crossed over would show in the comparison.
      std::string a = NumberLines(kLines, 10 + round);
      std::string b = NumberLines(kLines, 20 + round);
      WriteFile(dir / "a.txt", a);
      WriteFile(dir / "b.txt", b);
      std::vector<std::string> first = {"-q", "a.txt", "a.srt"};
      std::vector<std::string> second = {"-q", "b.txt", "b.srt"};
      if (key_sort) {
        first = {"-q", "-k", "a.txt", "a.srt", "1:12"};
        second = {"-q", "-k", "b.txt", "b.srt", "1:12"};
      }
      std::vector<RunResult> r = RunTogether({{first, dir.path()}, {second, dir.path()}});
      ASSERT_EQ(r[0].exit_code, 0) << r[0].err;
      ASSERT_EQ(r[1].exit_code, 0) << r[1].err;
      EXPECT_TRUE(ReadFile(dir / "a.srt") == SortedLines(a));
      EXPECT_TRUE(ReadFile(dir / "b.srt") == SortedLines(b));
      EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.srt", "a.txt", "b.srt", "b.txt"}));
    }
  }
}

TEST(WorkFileProgramTest, LinksLeftInASharedWorkDirectoryAreNotFollowed) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "shared").c_str(), 0777), 0);
  WriteFile(dir / "victim", "precious\n");
  for (const char* name : {"SORT.$$$", "SORT.K$$"}) {
    // The links carry the bare prefixes. A program that opened SORT.$$$ itself for writing would
    // write through the link into victim, which is compared after each sort.
    ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / ("shared/" + std::string(name))).c_str()),
              0);
  }
  std::string data = NumberLines(kLines, 3);
  WriteFile(dir / "in", data);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-q", "-tshared", "in", "out"},
        std::vector<std::string>{"-q", "-k", "-tshared", "in", "out", "1:12"}}) {
    SCOPED_TRACE(args[1]);
    RunResult r = RunProgram({args, dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(ReadFile(dir / "out") == SortedLines(data));
    EXPECT_EQ(ReadFile(dir / "victim"), "precious\n");
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report victim, a regular file.
    EXPECT_EQ(lstat((dir / "shared/SORT.$$$").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in", "out", "shared", "victim"}));
  struct stat st;
  EXPECT_EQ(lstat((dir / "shared/SORT.K$$").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A sort killed (SIGKILL: no clean-up of its own) leaves its work files; the
// next sort removes them, but not those of a sort still running nor any
// other file.
TEST(LeftWorkFilesTest, TheNextRunRemovesThoseOfAKilledSortOnly) {
  TempDir dir;
  std::vector<std::string> killed;
  for (const char* prefix : {"SORT.$$$", "SORT.K$$"}) {
    int path_pipe[2];
    ASSERT_EQ(pipe(path_pipe), 0);
    // The file has to be locked by a process that then dies, since a flock lock ends when the last
    // descriptor of the open file is closed. The child ends at raise and so does not run on into
    // the rest of the test.
    const pid_t pid = fork();
    if (pid == 0) {
      NewWorkFile f = CreateWorkFile(dir.path(), prefix, WorkFile::kIntermediate, 9, "x: ");
      (void)!write(f.fd, "partial", 7);
      (void)!write(path_pipe[1], f.path.data(), f.path.size());
      close(path_pipe[1]);
      raise(SIGKILL);
    }
    // With the parent's write end still open, read would wait for ever if the child died before
    // writing its path. With it closed, read returns 0 and the ASSERT_GT below fails.
    close(path_pipe[1]);
    char buffer[4096];
    const ssize_t n = read(path_pipe[0], buffer, sizeof buffer);
    close(path_pipe[0]);
    waitpid(pid, nullptr, 0);
    ASSERT_GT(n, 0);
    killed.emplace_back(buffer, static_cast<std::size_t>(n));
  }
  // One of a sort that still runs, and names that are not work files.
  NewWorkFile live = CreateWorkFile(dir.path(), "SORT.$$$", WorkFile::kKeyFile, 9, "x: ");
  // In order: no dot and suffix, a suffix of 5 instead of 8, a suffix of 3 instead of 6, six
  // characters with - _ ! among them, and no known prefix.
  for (const char* other : {"SORT.$$$", "SORT.$$$.SHORT", "KLAVEN.EXE", "KLAVEN.A-b_c!", "DATA"}) {
    WriteFile(dir / other, "keep\n");
  }
  const std::vector<std::string> before = dir.Entries();
  // Two files of killed sorts, one live file and five others make 8; with the two gone, the 6
  // expected below remain.
  ASSERT_EQ(before.size(), 8u);

  EXPECT_TRUE(IsWorkFileName("KLAVEN.Ab3xYz"));
  EXPECT_FALSE(IsWorkFileName("KLAVEN.EXE"));
  EXPECT_EQ(RemoveLeftWorkFiles(dir.path()), 2);
  for (const std::string& path : killed) EXPECT_NE(access(path.c_str(), F_OK), 0) << path;
  EXPECT_EQ(access(live.path.c_str(), F_OK), 0);
  EXPECT_EQ(dir.Entries().size(), 6u);

  // The program itself does it at the start of a run.
  WriteFile(dir / "in.txt", "b\na\n");
  // The name fits and, with the descriptor closed at once, nobody holds a lock, so to the program
  // this is the file of a killed sort.
  const int fd = open((dir / "SORT.K$$.ABCDEFGH").c_str(), O_WRONLY | O_CREAT, 0600);
  close(fd);
  RunResult r = RunProgram({.args = {"-q", "in.txt", "out.txt"}, .cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "out.txt"), "a\nb\n");
  EXPECT_NE(access((dir / "SORT.K$$.ABCDEFGH").c_str(), F_OK), 0);
  EXPECT_EQ(access(live.path.c_str(), F_OK), 0);
  close(live.fd);
  RemoveWorkFile(WorkFile::kKeyFile);
}

}  // namespace
}  // namespace kesto::klaven::testing
