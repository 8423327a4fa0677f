// kesto-callbook as the operator runs it: import with the malformed lines
// listed, update, look-up of what the forms get, and the usage.
#include <gtest/gtest.h>

#include <string>

#include "callbook/tests/program_output.h"
#include "callbook/tests/uls_fixture.h"
#include "tests/support/temp_dir.h"

namespace kesto::callbook {
namespace {

const std::string kProgram = std::string(KESTO_BIN_DIR) + "/kesto-callbook";

class KestoCallbookProgramTest : public test_support::TempDirTest {
 protected:
  // Capture leaves *status alone when the program cannot be started, which is why the tests set it
  // to -1 beforehand.
  std::string Run(const std::vector<std::string>& args, int* status,
                  const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv = {kProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::Capture(argv, env, status);
  }
};

TEST_F(KestoCallbookProgramTest, ImportListsTheMalformedLinesAndLookupPrintsTheFields) {
  testing::WriteSampleZip("l_amat.zip");
  int status = -1;
  std::string out = Run({"import", "l_amat.zip", "fcc.book"}, &status);
  // A malformed line is reported and skipped but does not make the import fail.
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out,
            "kesto-callbook: EN.dat line 6: 9 fields, at least 20 expected\n"
            "fcc.book: 5 stations written, 1 malformed line skipped\n");
  std::vector<std::string> env = {"KESTO_CALLBOOK=uls:fcc.book"};
  // The call is given in lower case and still finds its station; the accented letters are expected
  // in UTF-8.
  out = Run({"lookup", "ka9lat"}, &status, env);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "Surname:    Mu\u00f1oz\nGiven name: Jos\u00e9\nStreet:     7 Calle Real\n"
            "City:       Espa\u00f1ola\nState:      NM\nZIP:        87532\n");
  out = Run({"lookup", "W1OLD"}, &status, env);
  // Status 1 means that the look-up ran and found nothing; 2 is kept for wrong usage or a missing
  // setting.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "W1OLD: not found\n");

  // The book named by KESTO_CALLBOOK is the one a daily file updates.
  testing::WriteZip("l_am_tue.zip",
                    {{"EN.dat", ""}, {"HD.dat", testing::Hd("1001", "K1ABC", "E")}});
  // No book is named in the arguments. The empty EN.dat adds nothing, so the one HD record with
  // status "E" accounts for the single removal.
  out = Run({"update", "l_am_tue.zip"}, &status, env);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "fcc.book: 0 stations added or changed, 1 removed, 0 malformed lines skipped\n");
  EXPECT_EQ(Run({"lookup", "K1ABC"}, &status, env), "K1ABC: not found\n");
}

TEST_F(KestoCallbookProgramTest, FailuresAndUsage) {
  int status = -1;
  std::string out = Run({"import", "absent.zip", "fcc.book"}, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "kesto-callbook: absent.zip: No such file or directory; the book is unchanged\n");
  // An online service has no file to write to, so an import without a book path cannot take its
  // target from this setting.
  out = Run({"import", "absent.zip"}, &status, {"KESTO_CALLBOOK=hamqth"});
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("say where the book goes"), std::string::npos) << out;
  // A variable that is set but empty counts as no call book.
  out = Run({"lookup", "W1AW"}, &status, {"KESTO_CALLBOOK="});
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out, "kesto-callbook: no call book (set KESTO_CALLBOOK)\n");
  out = Run({"frobnicate"}, &status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("usage: kesto-callbook import"), std::string::npos);
}

}  // namespace
}  // namespace kesto::callbook
