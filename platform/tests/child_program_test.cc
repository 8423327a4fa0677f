/*
 * Runs small scripts from a scratch directory through RunChild and checks what comes back: the
 * exit status, the arguments as the child saw them and the order of the terminal hooks around it.
 * The remaining tests cover the finders, which turn a program name into a path that RunChild can
 * start.
 */
#include "platform/devices/child_program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices/spawn.h"
#include "platform/terminal/terminal_hooks.h"
#include "platform/tests/env_guard.h"
#include "platform/tests/temp_dir.h"

namespace kesto::platform {
namespace {

class ChildProgramTest : public testing::TempDirTest {
 protected:
  void TearDown() override {
    // The hooks of a test capture its local variables by reference, so they must not outlive it.
    ClearTerminalHooks();
    TempDirTest::TearDown();
  }
  // Puts PATH back once the test is over, since some tests replace it with their own bin
  // directory.
  testing::EnvGuard path_{"PATH"};
};

TEST_F(ChildProgramTest, ReturnsTheExitStatus) {
  WriteScript("seven", "exit 7\n");
  WriteScript("zero", "exit 0\n");
  WriteScript("killed", "kill -TERM $$\n");
  EXPECT_EQ(RunChild({"./seven"}), 7);
  EXPECT_EQ(RunChild({"./zero"}), 0);
  // A child ended by a signal gives 128 plus the signal's number, as shells do: SIGTERM is 15, so
  // 143.
  EXPECT_EQ(RunChild({"./killed"}), 128 + 15);
}

TEST_F(ChildProgramTest, PassesArgumentsAsTheyAreWithoutAShell) {
  WriteScript("args", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > ARGS\n");
  // A shell would expand, split or run several of these; the empty last one must still arrive as
  // an argument of its own.
  const std::vector<std::string> argv = {"./args", "scratch", "a b", "*",
                                         "$HOME",  "'q'",     ";ls", ""};
  ASSERT_EQ(RunChild(argv), 0);
  EXPECT_EQ(ReadBytes("ARGS"), "[scratch]\n[a b]\n[*]\n[$HOME]\n['q']\n[;ls]\n[]\n");
}

TEST_F(ChildProgramTest, SearchesPathForABareName) {
  std::filesystem::create_directory("bin");
  WriteScript("bin/sorter", "exit 4\n");
  path_.Set((dir() / "bin").string());
  EXPECT_EQ(RunChild({"sorter"}), 4);
  EXPECT_EQ(FindOnPath("sorter"), (dir() / "bin" / "sorter").string());
  EXPECT_FALSE(FindOnPath("nothing-here").has_value());
}

TEST_F(ChildProgramTest, ProgramThatCannotStartGivesMinusOne) {
  // Cleared first so that ENOENT can only come from the failed start.
  errno = 0;
  EXPECT_EQ(RunChild({"./missing"}), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(RunChild({}), -1);
  WriteBytes("plain", "not a program");
  EXPECT_EQ(RunChild({"./plain"}), -1);
}

TEST_F(ChildProgramTest, SuspendsTheTerminalAroundTheChild) {
  std::vector<std::string> events;
  TerminalHooks hooks;
  // The child cannot see the events vector, so each hook also leaves a file that the script can
  // test for.
  hooks.suspend = [&] {
    events.push_back("suspend");
    WriteBytes("SUSPENDED", "");
  };
  hooks.resume = [&] {
    events.push_back("resume");
    WriteBytes("RESUMED", "");
  };
  InstallTerminalHooks(hooks);
  // The child sees the terminal suspended and not yet resumed.
  WriteScript("check", "test -f SUSPENDED && test ! -f RESUMED\n");
  EXPECT_EQ(RunChild({"./check"}), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"suspend", "resume"}));

  events.clear();
  EXPECT_EQ(RunChild({"./missing"}), -1);
  EXPECT_EQ(events, (std::vector<std::string>{"suspend", "resume"}))
      << "a failed start still gives the screen back";
}

TEST_F(ChildProgramTest, FindsKlavenBesideTheProgramElseOnPath) {
  std::filesystem::create_directory("bin");
  WriteScript("bin/klaven", "exit 0\n");
  path_.Set((dir() / "bin").string());
  const std::string beside = ExecutableDirectory() + "/klaven";
  ASSERT_FALSE(ExecutableDirectory().empty());
  // A klaven beside the test binary wins over PATH, so the search of PATH can only be checked
  // where there is none.
  if (IsExecutableFile(beside)) {
    EXPECT_EQ(FindKlaven(), beside);
  } else {
    EXPECT_EQ(FindKlaven(), (dir() / "bin" / "klaven").string());
    std::filesystem::remove("bin/klaven");
    EXPECT_FALSE(FindKlaven().has_value());
    WriteBytes("bin/klaven", "no execute bit");
    EXPECT_FALSE(FindKlaven().has_value());
  }
}

TEST_F(ChildProgramTest, FindsBriskaInTheCurrentDirectoryWithItsExecuteBit) {
  EXPECT_FALSE(FindBriska().has_value());
  WriteBytes("briska", "no execute bit");
  EXPECT_FALSE(FindBriska().has_value());
  std::filesystem::remove("briska");
  // Found although its case differs from the plain name; the leading ./ keeps RunChild from
  // searching PATH for it.
  WriteScript("Briska", "exit 5\n");
  ASSERT_EQ(FindBriska(), "./Briska");
  EXPECT_EQ(RunChild({*FindBriska(), "+W1AW"}), 5);
  // Briska is still there, so this also shows that the .exe name is preferred.
  WriteScript("briska.exe", "exit 0\n");
  EXPECT_EQ(FindBriska(), "./briska.exe");
}

TEST_F(ChildProgramTest, BriskaIsNotADirectory) {
  std::filesystem::create_directory("BRISKA.EXE");
  // A directory may carry execute bits too, so the bit alone must not make it a program.
  std::filesystem::permissions("BRISKA.EXE", std::filesystem::perms::all);
  EXPECT_FALSE(FindBriska().has_value());
}

}  // namespace
}  // namespace kesto::platform
