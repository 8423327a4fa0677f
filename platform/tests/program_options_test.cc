/*
 * Runs the shared handling of command lines with a sample program and compares the exit code and
 * both output streams. Help and version go to standard output with code 0, a refusal goes to
 * standard error with code 2, and an empty code tells the program to carry on with its own
 * arguments.
 */
#include "platform/devices/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kesto::platform {
namespace {

constexpr char kUsage[] = "usage: prog [--dry-run] FILE\n";
// The last member lists the program's own options, which is why --dry-run passes in the table
// while --frobnicate is refused.
const ProgramUsage kProgram{"prog", kUsage, {"--dry-run"}};

struct Outcome {
  std::optional<int> code;
  std::string out;
  std::string err;
};

Outcome RunWith(std::vector<const char*> args) {
  // The handler expects the program's name in front, as main receives it; it must be inserted
  // before size() and data() are taken.
  args.insert(args.begin(), "prog");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome o;
  o.code = HandleStandardOptions(static_cast<int>(args.size()), args.data(), kProgram);
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

TEST(ProgramOptionsTest, AnswersHelpVersionAndUnknownOptions) {
  // The pieces are joined at compile time, so KESTO_VERSION has to be a string literal.
  const std::string version = "prog (KESTO) " KESTO_VERSION "\n";
  const std::string refused = "prog: unknown option --frobnicate\n" + std::string(kUsage);
  const struct {
    std::vector<const char*> args;
    std::optional<int> code;
    std::string out, err;
  } cases[] = {
      {{"--help"}, 0, kUsage, ""},
      {{"--version"}, 0, version, ""},
      {{"FILE", "--help"}, 0, kUsage, ""},                 // anywhere on the line
      {{"--dry-run", "--version"}, 0, version, ""},        // after an own option
      {{"--frobnicate"}, 2, "", refused},
      {{"FILE", "--frobnicate", "--help"}, 2, "", refused},  // the first one decides
      {{"--HELP"}, 2, "", "prog: unknown option --HELP\n" + std::string(kUsage)},
      {{}, std::nullopt, "", ""},
      {{"FILE", "--dry-run"}, std::nullopt, "", ""},
      {{"-W1AW", "/W1AW", "+TEXT", "-", "-h"}, std::nullopt, "", ""},  // left to the program
      {{"--", "--help"}, std::nullopt, "", ""},            // a lone -- ends the options
  };
  for (const auto& c : cases) {
    const Outcome o = RunWith(c.args);
    // Labels a failure with the first argument; front() on the empty case would be undefined.
    const std::string line = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(o.code, c.code) << line;
    EXPECT_EQ(o.out, c.out) << line;
    EXPECT_EQ(o.err, c.err) << line;
  }
}

TEST(ProgramOptionsTest, VersionIsTheProjectsOwn) {
  EXPECT_STRNE(KESTO_VERSION, "");
  // find_first_not_of gives npos when nothing but digits and dots occurs, so a suffix such as
  // "-dev" would fail here.
  EXPECT_EQ(std::string(KESTO_VERSION).find_first_not_of("0123456789."), std::string::npos);
}

TEST(ProgramOptionsTest, RefusalNamesTheProblemAndShowsTheUsage) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(RefuseCommandLine(kProgram, "export takes one log directory"), kExitBadCommandLine);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "prog: export takes one log directory\n" + std::string(kUsage));
}

}  // namespace
}  // namespace kesto::platform
