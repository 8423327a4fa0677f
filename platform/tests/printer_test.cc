/*
 * Drives Printer through the two kinds of target that KESTO_PRINTER can name, a file path or a
 * command after a bar, and through the fallback to lp when it is unset. A test sets the
 * environment first, because Printer::Open reads it, then writes, closes, and compares the bytes
 * that arrived. Failure shows up in two places: a null printer from Open, or false from Close.
 */
#include "platform/devices/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/tests/env_guard.h"
#include "platform/tests/temp_dir.h"

namespace kesto::platform {
namespace {

class PrinterTest : public testing::TempDirTest {
 protected:
  // The private bin directory comes first on PATH, so a script put there is found before a system
  // command of the same name, while tee, true and false are still found behind it.
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directory("bin");
    path_.Set((dir() / "bin").string() + ":/usr/bin:/bin");
  }
  // Bytes as reports send them: printer control codes, code page 437, NULs.
  static std::string ReportBytes(std::size_t size) {
    std::string bytes;
    // 7 shares no factor with 256, so 256 bytes in a row hold each value once: 0, 7, 14 and so on
    // to 252, then 3.
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 7) % 256));
    return bytes;
  }
  testing::EnvGuard printer_{"KESTO_PRINTER"};
  testing::EnvGuard path_{"PATH"};
};

TEST_F(PrinterTest, PathTargetIsAppendedTo) {
  WriteBytes("LPT.OUT", "before|");
  printer_.Set((dir() / "LPT.OUT").string());
  auto printer = Printer::Open();
  ASSERT_NE(printer, nullptr);
  printer->Write("\x1B@");
  // The length is given because the third byte is a NUL, at which a plain literal would end. The
  // 13 expected below is 7 bytes of old text, 2 of the first write and 4 of this one.
  printer->Write(std::string("\xC9\xCD\0\x0C", 4));
  EXPECT_TRUE(printer->Close());
  EXPECT_EQ(ReadBytes("LPT.OUT"), std::string("before|\x1B@\xC9\xCD\0\x0C", 13));
}

TEST_F(PrinterTest, CommandTargetGetsTheBytesOnItsInput) {
  const std::string bytes = ReportBytes(100000);  // more than one block and pipe buffer
  // The extra blanks check that the words are split on runs of spaces and that no empty argument
  // reaches tee.
  printer_.Set("|  tee   " + (dir() / "PIPED.OUT").string() + "  ");
  auto printer = Printer::Open();
  ASSERT_NE(printer, nullptr);
  for (std::size_t i = 0; i < bytes.size(); i += 1000) printer->Write(bytes.substr(i, 1000));
  EXPECT_TRUE(printer->Close());
  EXPECT_EQ(ReadBytes("PIPED.OUT"), bytes);
}

TEST_F(PrinterTest, CommandWordsArePassedWithoutAShell) {
  // The script records its arguments one per line in brackets, which shows where a word begins and
  // ends, and then copies its input to OUT.
  WriteScript("bin/fakeprint", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " +
                                   (dir() / "ARGS").string() + "\n/bin/cat > " +
                                   (dir() / "OUT").string() + "\n");
  // A shell would expand $HOME, strip the quotes and cut the line at the semicolon; here the words
  // must arrive exactly as typed.
  printer_.Set("|fakeprint -d $HOME '*' a;b");
  auto printer = Printer::Open();
  ASSERT_NE(printer, nullptr);
  printer->Write("page");
  EXPECT_TRUE(printer->Close());
  EXPECT_EQ(ReadBytes("ARGS"), "[-d]\n[$HOME]\n['*']\n[a;b]\n");
  EXPECT_EQ(ReadBytes("OUT"), "page");
}

TEST_F(PrinterTest, CommandThatFailsOrStopsReadingFailsClose) {
  // The command starts, so Open succeeds; its exit status of 1 can be reported no earlier than
  // Close.
  printer_.Set("|false");
  auto failing = Printer::Open();
  ASSERT_NE(failing, nullptr);
  failing->Write("x");
  EXPECT_FALSE(failing->Close());

  // `true` never reads: the writes meet a closed pipe, which must not end
  // this program with SIGPIPE.
  printer_.Set("|true");
  auto deaf = Printer::Open();
  ASSERT_NE(deaf, nullptr);
  const std::string bytes = ReportBytes(1 << 20);
  // Four writes of 1 MiB are more than a pipe holds by default, so they cannot all vanish into its
  // buffer before the command exits.
  for (int i = 0; i < 4; ++i) deaf->Write(bytes);
  EXPECT_FALSE(deaf->Close());
}

TEST_F(PrinterTest, TargetThatCannotBeOpenedGivesNoPrinter) {
  for (const char* target : {"|no-such-printer-command", "|", "|   ", "/no/such/dir/lpt1"}) {
    SCOPED_TRACE(target);
    printer_.Set(target);
    EXPECT_EQ(Printer::Open(), nullptr);
  }
}

TEST_F(PrinterTest, UnsetUsesLpRawWhenLpIsOnPath) {
  WriteScript("bin/lp", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " +
                            (dir() / "LPARGS").string() + "\n/bin/cat > " +
                            (dir() / "LPOUT").string() + "\n");
  printer_.Unset();
  // With bin alone on PATH, the lp that is found must be the script. That is also why the script
  // calls cat by its full path.
  path_.Set((dir() / "bin").string());
  auto printer = Printer::Open();
  ASSERT_NE(printer, nullptr);
  printer->Write("\x1B(s0p");
  EXPECT_TRUE(printer->Close());
  EXPECT_EQ(ReadBytes("LPARGS"), "[-o]\n[raw]\n");
  EXPECT_EQ(ReadBytes("LPOUT"), "\x1B(s0p");
}

TEST_F(PrinterTest, UnsetWithoutLpGivesNoPrinter) {
  printer_.Unset();
  path_.Set((dir() / "bin").string());
  EXPECT_EQ(Printer::Open(), nullptr);
  // An empty variable names no target either, and gives the same result here, where bin holds no
  // lp.
  printer_.Set("");
  EXPECT_EQ(Printer::Open(), nullptr);
}

}  // namespace
}  // namespace kesto::platform
