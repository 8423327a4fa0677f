// The print selection and the generator's form: the built-in reports to the
// disk file and to the printer, Cancel, and the generator's messages.
#include "kesto/reports/printlog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kesto/reports/prgenit.h"
#include "kesto/reports/report_definition.h"
#include "kesto/reports/tests/reports_fixture.h"
#include "tests/support/screen_text.h"
#include "platform/files/file_names.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"

namespace kesto::reports {
namespace {

namespace key = platform::key;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every test here works the same way: it queues the keys and checks on term() first, then shows
// the form, and ShowModal plays that script. Nothing can be typed once the form is up, so the
// whole dialogue, including the keys for boxes opened from the form, has to be queued beforehand.
class PrintlogTest : public testing::ReportsFixture {
 protected:
  // Each call builds a new form, so no state of an earlier run carries over in the form object
  // itself. The pending_steps check proves that the script was used up; a key left over would go
  // into the next form shown and upset a check far from its cause.
  void ShowPrintlog() {
    Printlog form(session());
    form.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
  }
  // The generator takes its definition name from the session, not from an argument, so the slot
  // has to be filled before the form is shown.
  void ShowPrgenit(const std::string& name) {
    SetDefinitionNameSlot(session(), name);
    Prgenit form(session());
    form.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
  }
};

TEST_F(PrintlogTest, WithoutBuiltInFilesOnlyTheEditorAndExitCanBeChosen) {
  std::string screen;
  std::vector<bool> enabled;
  // The step runs while the form is on the screen, the one moment at which Top() and ScreenText()
  // see it. It stores what it finds in locals, which the test compares after the form has closed.
  term().Then([&](auto& t) {
    screen = t.ScreenText();
    for (const char* b : {"StandardButton", "CompressedButton", "CallSortedButton",
                          "CallCompressed", "UserButton", "ExitButton"})
      enabled.push_back(Top(b)->enabled());
  });
  // Alt+S leaves the selection open, so Alt+E still reaches its Exit button and the script ends
  // with no step pending.
  term().Alt('s').Alt('e');  // a disabled button does not answer
  ShowPrintlog();
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true, true}));
  // The arrows mark the button that Enter would take. With the four report buttons disabled they
  // stand at the fifth, the user defined report.
  EXPECT_EQ(screen, test_support::WholeScreen({
                        {5, "                        ╔═══Log File print selection═══╗"},
                        {6, "                        ║                              ║"},
                        {7, "                        ║      Standard log print      ║"},
                        {8, "                        ║                              ║"},
                        {9, "                        ║     Compressed log print     ║"},
                        {10, "                        ║                              ║"},
                        {11, "                        ║       Call sorted log        ║"},
                        {12, "                        ║                              ║"},
                        {13, "                        ║    Call sorted compressed    ║"},
                        {14, "                        ║                              ║"},
                        {15, "                        ║  ►  User defined report   ◄  ║"},
                        {16, "                        ║                              ║"},
                        {17, "                        ║             Exit             ║"},
                        {18, "                        ║                              ║"},
                        {19, "                        ╚══════════════════════════════╝"},
                    }));
}

TEST_F(PrintlogTest, EachBuiltInReportGoesToItsDiskFile) {
  CopyAllBuiltins();
  AddContact("W1AW");
  // The second contact has its own date, so the listings hold records of more than one day.
  AddContact("DL1ABC", "010296");
  struct Case {
    char alt;
    const char* file;
    bool compressed;
  } cases[] = {{'s', "LOGBOOK.PRT", false},
               {'c', "LOGBOOKX.PRT", true},
               {'a', "BYCALL_N.PRT", false},
               {'l', "BYCALL_X.PRT", true}};
  // Each pass queues and plays a complete script of its own: the report's letter, the check that
  // the output box came up, then D for the disk. The file names differ per report, so one pass
  // cannot satisfy the checks of another.
  for (const Case& c : cases) {
    std::string output_box;
    term().Alt(c.alt).Then([](auto&) { EXPECT_EQ(TopName(), "Labelout"); });
    term().Alt('d');
    ShowPrintlog();
    // This is an ASSERT because the next line dereferences the result of FindFile, which must not
    // happen for a file that was not written.
    ASSERT_TRUE(platform::FileExists(c.file)) << c.file;
    const std::string bytes = ReadBytes(*platform::FindFile(c.file));
    // The two kinds of report differ at the start by one byte: a compressed one has 0x0f between
    // ESC P and the form feed. Both close with a form feed and ESC @.
    EXPECT_THAT(bytes, StartsWith(c.compressed ? "\x1bP\x0f\f" : "\x1bP\f")) << c.file;
    EXPECT_THAT(bytes, EndsWith("\f\x1b@")) << c.file;
    // The heading is compared to the minute, so this holds only while the clock the reports read
    // stands at 06/15/95 14:05.
    EXPECT_THAT(bytes, HasSubstr("Station W1AW   - printed 06/15/95 14:05")) << c.file;
    EXPECT_THAT(bytes, HasSubstr("DL1ABC")) << c.file;
  }
  // No work file or scratch index is left behind.
  EXPECT_FALSE(platform::FileExists("SCRATCH.IDX"));
  EXPECT_FALSE(platform::FileExists("LOGBOOK.PRT.$$$"));
}

TEST_F(PrintlogTest, ThePrinterGetsTheSameBytesAsTheDiskFile) {
  CopyBuiltin("ByCall_N.rdf");
  AddContact("W1AW");
  AddContact("K1ABC");
  // The printer is pointed at a plain file in the test directory, which lets its output be read
  // back like any other. It must be set before the second run, which opens it.
  printer_.Set((headless_.dir() / "lpt1.out").string());
  term().Alt('a').Alt('d');
  ShowPrintlog();
  term().Alt('a').Alt('p');
  ShowPrintlog();
  // Equality alone would also hold for two empty outputs; the check for K1ABC after it makes sure
  // that there was a listing to compare.
  EXPECT_EQ(ReadBytes("lpt1.out"), ReadBytes(*platform::FindFile("BYCALL_N.PRT")));
  EXPECT_THAT(ReadBytes("lpt1.out"), HasSubstr("K1ABC"));
}

TEST_F(PrintlogTest, CancelWritesNothingAndAPrinterThatCannotOpenSaysSo) {
  CopyBuiltin("LogBook.rdf");
  AddContact("W1AW");
  // The directory does not exist, so opening the printer has to fail. The first run below is
  // cancelled in the output box and is there for the disk file; the second one chooses the printer
  // and meets the failure.
  printer_.Set("/no/such/dir/lpt1");
  term().Alt('s').Alt('c');
  ShowPrintlog();
  EXPECT_FALSE(platform::FileExists("LOGBOOK.PRT"));
  std::string screen;
  // The screen is taken while the message is up, and Enter then dismisses it. Without that Enter
  // the message would still be waiting for an answer.
  term().Alt('s').Alt('p').Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  ShowPrintlog();
  EXPECT_THAT(screen, HasSubstr("Open failure of your printer"));
  EXPECT_FALSE(platform::FileExists("SCRATCH.IDX"));
}

TEST_F(PrintlogTest, GeneratorMessages) {
  // An empty name gives a message that begins with the bare extension, as nothing stands before
  // ".RDF". The name with a path gets a message of its own, not the one for a missing file.
  struct Case {
    const char* what;
    std::string name;
    std::string message;
    bool beep;
  } cases[] = {
      {"missing file", "NOSUCH", "NOSUCH.RDF not found. Can not continue!", true},
      {"unsaved new definition", "", ".RDF not found. Can not continue!", true},
      {"a path as a name", "../x", "\"../x\" is not a report definition name", true},
  };
  for (const Case& c : cases) {
    // The log is cleared in each pass, as tones of the previous case would otherwise count for
    // this one.
    platform::ClearToneLog();
    std::string screen;
    term().Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
    ShowPrgenit(c.name);
    EXPECT_THAT(screen, HasSubstr(c.message)) << c.what;
    EXPECT_THAT(screen, HasSubstr("Report Definition File")) << c.what;
    EXPECT_EQ(platform::ToneLog().empty(), !c.beep) << c.what;
  }
  // Nothing selected: a message and no listing.
  CopyBuiltin("LogBook.rdf");
  std::string screen;
  // The definition exists this time but no contact was added, so the output box is answered first
  // and the message comes after it. The disk file chosen with D must not appear.
  term().Alt('d').Then([&](auto& t) { screen = t.ScreenText(); }).Key(key::kEnter);
  ShowPrgenit("LOGBOOK");
  EXPECT_THAT(screen, HasSubstr("No log entries match this report definition"));
  EXPECT_FALSE(platform::FileExists("LOGBOOK.PRT"));
}

TEST_F(PrintlogTest, AskFieldsAskOncePerRecordAndTheScreenDuringTheRun) {
  AddContact("W1AW");
  AddContact("K1ABC");
  WriteBytes("ASKS.RDF",
             "Title=\r\nHeadings=N\r\nBorder=N\r\nHorizontal=N\r\nVertical=N\r\nPage=N\r\n"
             "Margin=0\r\nFF=N\r\n"
             "Line=1\r\nField=1\r\nLen=6\r\nSort=1\r\nOp=0\r\nValue=\r\n"
             "Line=1\r\nField=65\r\nLen=5\r\nSort=0\r\nOp=0\r\nValue=\r\n");
  std::string screen;
  term().Then([&](auto& t) { screen = t.ScreenText(); }).Alt('d');
  // The prompts come in the order of the report, not of entry: K1ABC sorts before W1AW though it
  // was added second, so "one" belongs to K1ABC and "two" to W1AW.
  term().Then([](auto& t) { EXPECT_TRUE(t.Shows("`Ask' input ")); }).Type("one").Key(key::kEnter);
  term().Type("two").Key(key::kEnter);
  ShowPrgenit("asks");
  // Fields are padded to their length and parted by one blank: "K1ABC" fills 6 columns, a blank
  // follows, then "one" fills 5. The name was given as "asks" and still found ASKS.RDF, and the
  // listing is named in capitals.
  EXPECT_EQ(ReadBytes(*platform::FindFile("ASKS.PRT")),
            "\x1bPK1ABC  one  \r\nW1AW   two  \r\n\x1b@");
  // Taken before the destination was chosen. The output box lies over the generator's window, so
  // the texts to its left are cut off at its frame, as in "Loading r".
  EXPECT_EQ(screen,
            test_support::WholeScreen({
                {5, "          ╔═════════════════Report Output Generation═════════════════╗"},
                {6, "          ║                                                          ║"},
                {7, "          ║  Output destination                                      ║"},
                {8, "          ║                                                          ║"},
                {9, "          ║           ╔════════════Output to?════════════╗           ║"},
                {10, "          ║           ║                                  ║           ║"},
                {11, "          ║  Activity ║ ►Printer ◄    Disk      Cancel   ║           ║"},
                {12, "          ║  Loading r║                                  ║           ║"},
                {13, "          ║           ╚══════════════════════════════════╝           ║"},
                {14, "          ║                                                          ║"},
                {15, "          ║                                                          ║"},
                {16, "          ║                                                          ║"},
                {17, "          ╚══════════════════════════════════════════════════════════╝"},
            }));
}

}  // namespace
}  // namespace kesto::reports
