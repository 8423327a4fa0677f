// idxtool as a separate process: it re-reads what this process wrote (so the
// writes really reached the file) and applies its input lines in order.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "index/tests/index_test_util.h"

// Each test starts the idxtool binary as a child process and compares its exit status and output
// text with what the engine in this process reports, or with lines written out by hand. Tool()
// passes input and collects output through files in the working directory and waits for the child,
// so runs never overlap. Lines() turns a walk into the form that dump prints. The tests expect 0
// for success, 1 for a refused or absent entry or a fault found by check, and 2 for bad input, bad
// usage or a file that the other commands cannot use.
extern char** environ;

namespace kesto::index::testing {
namespace {

struct ToolRun {
  // The exit code, or -1 when the process did not exit by itself, for example when a signal ended
  // it.
  int status;
  std::string out;
  std::string err;
};

class IdxtoolTest : public IndexTest {
 protected:
  // Runs idxtool with `args`, `input` on its standard input.
  ToolRun Tool(std::vector<std::string> args, const std::string& input = "") {
    WriteBytes("in.txt", input);
    args.insert(args.begin(), std::string(KESTO_BIN_DIR) + "/idxtool");
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so the program path has to be inserted
    // before this loop: a later insertion could move the strings and leave the pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "in.txt", O_RDONLY, 0);
    // O_TRUNC matters because one test calls Tool() many times: without it the tail of a longer
    // earlier output would follow a shorter new one.
    posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << argv[0];
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes("out.txt"), ReadBytes("err.txt")};
  }

  static std::string Lines(const std::vector<std::string>& walk) {
    std::string text;
    for (const std::string& e : walk) {
      // The record number follows the last '=', so a key that holds one itself stays whole:
      // "A=B=7" becomes "A=B", a tab and "7".
      size_t eq = e.rfind('=');
      text += e.substr(0, eq) + "\t" + e.substr(eq + 1) + "\n";
    }
    return text;
  }
};

TEST_F(IdxtoolTest, FreshProcessReadsWhatWasWritten) {
  ASSERT_EQ(IdxCreate("LOG.IDX", 1, 0), 1);
  for (int i = 0; i < 3000; ++i) {
    // 7919 shares no factor with 1000, so 3000 additions give each of C0 to C999 three times, in
    // scattered order.
    std::string key = "C" + std::to_string((i * 7919) % 1000);
    ASSERT_EQ(IdxAdd(key.c_str(), i, 0), 1);
    if (i % 3 == 0) IdxDelete(("C" + std::to_string(i % 1000)).c_str(), i - 3, 0);
  }
  // The slot stays open: only write-through can have put this on disk.
  std::vector<std::string> walk = Walk(0);
  ToolRun dump = Tool({"dump", "LOG.IDX"});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out, Lines(walk));
  // C1000 can never be a key, as the remainder stops at 999; it takes the branch for a miss.
  for (const char* key : {"C0", "C500", "C999", "C1000"}) {
    int32_t here = IdxFind(key, 0);
    ToolRun find = Tool({"find", "LOG.IDX", key, "--dups"});
    if (here == -1) {
      EXPECT_EQ(find.status, 1) << key;
    } else {
      EXPECT_EQ(find.out, std::string(key) + "\t" + std::to_string(here) + "\n");
    }
  }
  ToolRun check = Tool({"check", "LOG.IDX"});
  EXPECT_EQ(check.status, 0) << check.err;
  CheckResult r = Check("LOG.IDX");
  EXPECT_EQ(check.out, "LOG.IDX: height " + std::to_string(r.height) + ", " +
                           std::to_string(r.nodes) + " nodes, " + std::to_string(r.entries) +
                           " entries, " + std::to_string(r.free_blocks) + " free blocks\n");
}

TEST_F(IdxtoolTest, AppliesLinesInOrder) {
  ASSERT_EQ(Tool({"create", "Q.IDX"}).status, 0);
  EXPECT_EQ(FileSize("Q.IDX"), 1030);
  // The lower-case name reaches Q.IDX, and the carriage return on the first line does not become
  // part of the record number.
  ToolRun add = Tool({"add", "q.idx"}, "W1AW\t5\r\nDL1ABC\t7\nW1AW\t9\n");
  EXPECT_EQ(add.status, 1);  // the second W1AW is refused without --dups
  EXPECT_NE(add.err.find("line 3"), std::string::npos) << add.err;
  EXPECT_EQ(Tool({"dump", "Q.IDX"}).out, "DL1ABC\t7\nW1AW\t5\n");
  EXPECT_EQ(Tool({"add", "Q.IDX", "--dups"}, "W1AW\t9\n").status, 0);
  // Both W1AW entries are present here, and the newest of equal keys stands first, hence 9 and not
  // 5.
  EXPECT_EQ(Tool({"find", "Q.IDX", "W1AW", "--dups"}).out, "W1AW\t9\n");
  EXPECT_EQ(Tool({"seek", "Q.IDX", "E"}).out, "W1AW\t9\n");
  EXPECT_EQ(Tool({"seek", "Q.IDX", "X"}).status, 1);
  // The first line removes the pair W1AW 5 and the second finds it gone, which gives 1; W1AW 9 is
  // left alone.
  EXPECT_EQ(Tool({"delete", "Q.IDX", "--dups"}, "W1AW\t5\nW1AW\t5\n").status, 1);
  EXPECT_EQ(Tool({"dump", "Q.IDX"}).out, "DL1ABC\t7\nW1AW\t9\n");
  // Lines are applied as they are read: K1 is in the file before the bad line stops the run, and
  // K2 is never reached.
  ToolRun bad = Tool({"add", "Q.IDX"}, "K1\t1\nno tab here\nK2\t2\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(Tool({"dump", "Q.IDX"}).out, "DL1ABC\t7\nK1\t1\nW1AW\t9\n");
  // 99999999999 does not fit in a 32-bit record number.
  EXPECT_EQ(Tool({"add", "Q.IDX"}, "K\t99999999999\n").status, 2);
  EXPECT_EQ(Tool({"add", "Q.IDX"}, std::string(100, 'K') + "\t1\n").status, 2);
  EXPECT_EQ(Tool({"frobnicate", "Q.IDX"}).status, 2);
  EXPECT_EQ(Tool({"dump", "Q.IDX", "--dups"}).status, 2);
}

TEST_F(IdxtoolTest, DamagedFileIsReported) {
  ASSERT_EQ(IdxCreate("D.IDX", 1, 0), 1);
  ASSERT_EQ(IdxAdd("K", 1, 0), 1);
  ASSERT_EQ(IdxClose(0), 1);
  std::string b = ReadBytes("D.IDX");
  // Offset 4 holds the root's used count, which may be at most 1014.
  PutShortAt(b, 4, 1200);
  WriteBytes("D.IDX", b);
  ToolRun check = Tool({"check", "D.IDX"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, "idxtool: D.IDX: node at 0 (level 0): used count 1200 outside 0 to 1014\n");
  for (const char* command : {"dump", "add"}) {
    // The input line is well formed, so the status of 2 can only come from the damaged file.
    ToolRun r = Tool({command, "D.IDX"}, "K\t2\n");
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err, check.err) << command;
  }
  EXPECT_EQ(Tool({"check", "NONE.IDX"}).status, 1);
}

TEST_F(IdxtoolTest, DirectoryIsReportedNotAborted) {
  ASSERT_EQ(mkdir("SUB.IDX", 0755), 0);
  const std::string fault = "idxtool: SUB.IDX: a directory, not an index file\n";
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // A fault is an answer for check, hence 1; for the other commands it means that they could not
  // do their work, hence 2.
  for (const Case& c : std::vector<Case>{{{"check", "SUB.IDX"}, 1},
                                         {{"dump", "SUB.IDX"}, 2},
                                         {{"add", "SUB.IDX"}, 2},
                                         {{"delete", "SUB.IDX"}, 2},
                                         {{"find", "SUB.IDX", "K"}, 2},
                                         {{"seek", "SUB.IDX", "K"}, 2}}) {
    ToolRun r = Tool(c.args, "K\t1\n");
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err, fault) << c.args[0];
  }
  EXPECT_FALSE(Check("SUB.IDX").ok);
}

}  // namespace
}  // namespace kesto::index::testing
