// QSL labels through the headless terminal as an operator prints them: the
// four modes, Print, Skip and Exit, the printer and the LABELS file, with the
// bytes that go out; and the label lines proposed with and without a call
// book.
#include "kesto/labels/label.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/entry/contact_keys.h"
#include "kesto/labels/label_proposal.h"
#include "logdata/log_record.h"
#include "platform/terminal/input_event.h"
#include "platform/tests/env_guard.h"
#include "platform/forms/ui.h"
#include "tests/support/headless_kesto.h"
#include "tests/support/screen_file.h"

namespace kesto::labels {
namespace {

namespace key = platform::key;
namespace f = logdata::field;
using platform::HeadlessTerminal;

// A file that does not exist reads as an empty string, so comparing with "" also holds when no
// LABELS was made. Binary mode keeps the CR LF pairs as written.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A label as printed: an empty line, the four lines, three empty lines.
std::string Printed(const std::string& name, const std::string& address, const std::string& city,
                    const std::string& zip) {
  // The widths below are written out instead of taken from kLabelLineWidth and kZipWidth, so a
  // change to those constants shows up as a failure. Unlike the padding in LabelText, this resize
  // would also cut a longer text.
  auto line = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text + "\r\n";
  };
  return "\r\n" + line(name, 30) + line(address, 30) + line(city, 30) + line(zip, 6) +
         "\r\n\r\n\r\n";
}

using test_support::TopName;

// Knows a single call, W1AW, and answers with a raw reply whose fields stand at fixed offsets.
class FakeCallBook : public platform::CallBook {
 public:
  bool Present() const override { return true; }
  bool Lookup(std::string_view call, Reply& reply) override {
    reply.fill(0);
    if (call != "W1AW") {
      reply[0] = 1;
      return false;
    }
    // Writes no terminator. A short field is ended by the zeros from the fill above, while a full
    // one runs straight into the next: the surname takes bytes 49 to 69 and the given name starts
    // at 70.
    auto put = [&](std::size_t at, std::string_view text) {
      for (std::size_t i = 0; i < text.size(); ++i) reply[at + i] = text[i];
    };
    put(49, "SMITH                ");  // the whole 21 bytes, no 0 byte
    put(70, "JOHN");
    put(84, "225 MAIN STREET");
    put(120, "NEWINGTON");
    put(141, "CT ");
    put(144, "061110");  // the whole 6 bytes
    return true;
  }
};

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_.OpenNewLog("W1AW", 5);
    // Points the printer at a file in the test's directory, so that printed bytes can be read
    // back.
    printer_.Set((headless_.dir() / "printer.out").string());
  }

  // Appends a contact with its three keys, as the add form would.
  std::int32_t Seed(const std::string& call, const std::string& name, const std::string& qth,
                    const std::string& date, std::uint8_t qsl = 0) {
    logdata::LogFile& log = session().log;
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), f::Call, call);
    logdata::SetText(log.current(), f::Name, name);
    logdata::SetText(log.current(), f::Qth, qth);
    logdata::SetText(log.current(), f::Date, date);
    logdata::SetText(log.current(), f::Time, "1200");
    logdata::SetByte(log.current(), f::QSL, qsl);
    // The append comes before the keys because they need the record number. The first contact
    // seeded becomes record 2, the lowest number LabelSelection accepts.
    std::int32_t n = log.AppendRecord();
    entry::AddContactKeys(session(), log.current(), n);
    return n;
  }

  // Answers "Output to?" (Alt+P printer, Alt+D disk) and its message, then
  // the mode (its Alt letter).
  HeadlessTerminal& Start(char output, char mode) {
    // This queues steps; they are played when Show runs the form. The Enter closes the message
    // that names the chosen output.
    term().Alt(output).Key(key::kEnter).Alt(mode);
    return term();
  }
  void Show() {
    // ShowModal returns when the form unloads, so the queued steps must bring the run to its end.
    // By then the output is finished and its file can be read.
    Label form(session());
    form.ShowModal();
  }
  // What the screen shows on its name box row.
  static bool ShowsLabelOf(HeadlessTerminal& t, const std::string& line) { return t.Shows(line); }

  session::Session& session() { return headless_.session(); }
  HeadlessTerminal& term() { return headless_.terminal(); }
  test_support::HeadlessKesto headless_;
  platform::testing::EnvGuard printer_{"KESTO_PRINTER"};
};

TEST(LabelProposalTest, WithoutACallBookTheLogsNameCallAndQth) {
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, f::Call, "DL1ABC");
  logdata::SetText(r, f::Name, "Hans");
  logdata::SetText(r, f::Qth, "Berlin");
  // Even with no call book set there is an object to pass by reference; the lookup in it finds
  // nothing and ProposeLabel goes on with a blank entry.
  platform::SetCallBook(nullptr);
  LabelLines lines = ProposeLabel(r, platform::GetCallBook());
  EXPECT_EQ(lines.name, "Hans - DL1ABC");
  EXPECT_EQ(lines.address, "");
  EXPECT_EQ(lines.city_state, "Berlin");
  EXPECT_EQ(lines.zip, "");
}

TEST(LabelProposalTest, FromTheCallBookInNameCaseWithinEachFieldsSize) {
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, f::Call, "W1AW");
  logdata::SetText(r, f::Name, "Hiram");
  logdata::SetText(r, f::Qth, "Newington");
  FakeCallBook book;
  LabelLines lines = ProposeLabel(r, book);
  // The full surname field is trimmed before the call is added, or its padding would show between
  // "Smith" and the dash. The log's "Hiram" is not used.
  EXPECT_EQ(lines.name, "John Smith - W1AW");
  EXPECT_EQ(lines.address, "225 Main Street");
  // The state field holds three bytes, "CT ", of which two are taken; name case then makes them
  // "Ct".
  EXPECT_EQ(lines.city_state, "Newington, Ct");
  EXPECT_EQ(lines.zip, "061110");
  // The ZIP fills its six columns exactly, so no blank precedes its CR LF.
  EXPECT_EQ(LabelText(lines), "\r\nJohn Smith - W1AW             \r\n225 Main Street               \r\n"
                              "Newington, Ct                 \r\n061110\r\n\r\n\r\n\r\n");
}

TEST(LabelProposalTest, LinesAreCutToTheirBoxes) {
  class LongNames : public platform::CallBook {
   public:
    bool Present() const override { return true; }
    bool Lookup(std::string_view, Reply& reply) override {
      reply.fill(0);
      auto put = [&](std::size_t at, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) reply[at + i] = text[i];
      };
      put(49, "VANDERWESTHUIZEN");
      put(70, "BARTHOLOMEW");
      put(120, std::string(21, 'X'));  // 21 bytes, no 0 byte: 20 are taken
      put(141, "NSW");
      return true;
    }
  } book;
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, f::Call, "VK2ABC");
  LabelLines lines = ProposeLabel(r, book);
  // The names take 11 + 1 + 16 = 28 characters, so the cut at 30 falls right after the dash and
  // the call is lost.
  EXPECT_EQ(lines.name, "Bartholomew Vanderwesthuizen -");
  // Twenty of the 21 city characters are kept, then comma, blank and two letters of the state: 24
  // in all, within the box.
  EXPECT_EQ(lines.city_state, "Xxxxxxxxxxxxxxxxxxxx, Ns");

  // The log's QTH is cut to 30 as well, but keeps its case, since name case is applied to the
  // book's city alone.
  logdata::SetText(r, f::Qth, std::string(41, 'q'));
  EXPECT_EQ(ProposeLabel(r, platform::GetCallBook()).city_state, std::string(30, 'q'));
}

TEST(LabelProposalTest, RecordSummary) {
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, f::Call, "DL1ABC");
  logdata::SetText(r, f::Name, "Hans");
  logdata::SetText(r, f::Qth, "Berlin");
  logdata::SetText(r, f::Date, "031426");
  logdata::SetText(r, f::Time, "1505");
  logdata::SetText(r, f::Freq, "14070.00");
  logdata::SetInt(r, f::Mode, 2);
  logdata::SetInt(r, f::SntRST, 599);
  logdata::SetInt(r, f::RcvRST, 579);
  // The call part is padded to 19 columns: "  Call: DL1ABC" has 14, so five blanks come before
  // "Name:". The reports show two blanks, one from the caption and one that Report puts before an
  // unsigned number.
  EXPECT_EQ(RecordSummary(r),
            "  Call: DL1ABC     Name: Hans\r\n"
            "  QTH: Berlin\r\n"
            "  Date: 03/14/26  Time: 15:05(utc)       Freq: 14070.00\r\n"
            "  Mode: CW        TxRst:  599   RxRst:  579");
}

TEST_F(LabelTest, ByCallNewestFirstThenAnotherCall) {
  Seed("DL1ABC", "Hans", "Berlin", "061595");    // 2
  Seed("W1AW", "Hiram", "Newington", "061695");  // 3
  Seed("DL1ABC", "Hans", "Bonn", "031426");      // 4, the newest
  // The call is typed in lower case and still matches, because the selection upper-cases the
  // answer.
  Start('d', 'c').Type("dl1abc").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Bonn")) << "the newest first";
    EXPECT_TRUE(t.Shows("Call: DL1ABC"));
  });
  term().Alt('p').Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Berlin")); });
  // Printing "Berlin" uses up DL1ABC, and the selection asks for another call instead of ending
  // the run.
  term().Alt('p').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Enter call sign for which you want label"));
  });
  term().Type("w1aw").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Hiram - W1AW"));
  });
  // Skipping the one W1AW contact leads to the same question, and W1AW must then be absent from
  // the file.
  term().Alt('s').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Enter call sign for which you want label"));
  });
  // An empty answer ends the selection, and ShowNext reports it under its own title, "Label
  // print".
  term().Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("End of file"));
    EXPECT_TRUE(t.Shows("Label print"));
  });
  term().Key(key::kEnter);
  Show();
  EXPECT_EQ(ReadFile("LABELS"), Printed("Hans - DL1ABC", "", "Bonn", "") +
                                    Printed("Hans - DL1ABC", "", "Berlin", ""));
  // No steps left over means that the checks queued with Then were really reached.
  EXPECT_EQ(term().pending_steps(), 0u);
}

TEST_F(LabelTest, APortableCallOfTwelveCharactersCanBeAskedFor) {
  // Exactly twelve characters, the longest answer the call question takes.
  Seed("VP2E/DL1ABCD", "Hans", "Anguilla", "031426");
  Start('d', 'c').Type("vp2e/dl1abcd").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_FALSE(t.Shows("Too long"));
    EXPECT_TRUE(t.Shows("Call: VP2E/DL1ABCD"));
  });
  term().Alt('e');
  Show();
}

// Maintenance keys a call by its first nine characters; contacts added since
// stand under the whole call.
TEST_F(LabelTest, ALongCallIsFoundUnderMaintenancesKeyToo) {
  // Replaces the call key that Seed added with the nine-character one; the name and QTH keys stay
  // as they were.
  auto seed_as_maintenance_keys_it = [&](const std::string& call, const std::string& qth) {
    std::int32_t n = Seed(call, "Hans", qth, "061595");
    index::IdxDelete(call.c_str(), n, index::kKestoIdxSlot);
    index::IdxAdd("VP2E/DL1A", n, index::kKestoIdxSlot);
  };
  seed_as_maintenance_keys_it("VP2E/DL1ABC", "Anguilla");  // 2
  seed_as_maintenance_keys_it("VP2E/DL1AXY", "Valley");    // 3: shares the key
  Seed("VP2E/DL1ABC", "Hans", "The Valley", "061695");     // 4: the add form's key
  // Record 4 comes first because the key of the whole call is looked up before the shortened one.
  // Under the shortened key, record 3 is read and passed over, since its stored call is
  // VP2E/DL1AXY.
  Start('d', 'c').Type("vp2e/dl1abc").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_FALSE(t.Shows("End of file"));
    EXPECT_TRUE(t.Shows("The Valley"));
  });
  term().Alt('p').Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Anguilla")); });
  term().Alt('p').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Enter call sign for which you want label"));
  });
  // The first Enter is the empty call sign that ends the run, the second closes "End of file".
  term().Key(key::kEnter).Key(key::kEnter);
  Show();
  EXPECT_EQ(ReadFile("LABELS"), Printed("Hans - VP2E/DL1ABC", "", "The Valley", "") +
                                    Printed("Hans - VP2E/DL1ABC", "", "Anguilla", ""));
  EXPECT_EQ(term().pending_steps(), 0u);
}

TEST_F(LabelTest, ACallNotInTheLogEndsTheRun) {
  Seed("DL1ABC", "Hans", "Berlin", "061595");
  // A call with no contact at all ends the run at once. The question is repeated only after a call
  // whose contacts have been gone through.
  Start('d', 'c').Type("k9zz").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("End of file"));
  });
  term().Key(key::kEnter);
  Show();
  // No label was written, so nothing was committed.
  EXPECT_EQ(ReadFile("LABELS"), "");
}

TEST_F(LabelTest, ByDateFromTheFirstContactOnOrAfterItInRecordOrder) {
  Seed("K1AAA", "Ann", "Avon", "123199");  // 2
  Seed("K1BBB", "Bob", "Bath", "010100");  // 3
  Seed("K1CCC", "Cy", "Cork", "061595");   // 4, older but after 3
  Seed("K1DDD", "Di", "Derby", "031426");  // 5
  // Six ways to type 1 January 2000, each given a run of its own on the same log. The longest have
  // ten characters, the limit of the date question.
  for (const char* answer :
       {"01/01/00", "01-01-00", "010100", "01/01/2000", "01012000", "2000-01-01"}) {
    Start('d', 'd').Type(answer).Key(key::kEnter).Then([&](HeadlessTerminal& t) {
      // Record 2 is dated one day earlier, 12/31/99, and is passed over; the two-digit year 00 has
      // to count as later than 99.
      EXPECT_TRUE(t.Shows("Bob - K1BBB")) << answer;
    });
    // The date picks the starting record and is not tested again, so the 1995 contact in record 4
    // follows.
    term().Alt('p').Then([&](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Cy - K1CCC")) << answer; });
    term().Alt('e');
    Show();
    // Exit keeps the one label printed and leaves out Cy, who was merely shown. The text stays the
    // same on each pass because every run replaces the file.
    EXPECT_EQ(ReadFile("LABELS"), Printed("Bob - K1BBB", "", "Bath", "")) << answer;
  }
}

TEST_F(LabelTest, ByDatePastTheLastAsksForANewDateAndRefusesNoDates) {
  Seed("K1AAA", "Ann", "Avon", "123199");
  Seed("K1DDD", "Di", "Derby", "031426");
  // There is no month 13, so the answer is refused and the question comes back without ending the
  // run.
  Start('d', 'd').Type("13/45/99").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Invalid date entered!"));
  });
  term().Key(key::kEnter).Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Enter date")); });
  // One day after the newest contact, so the scan reaches the end of the log without a match.
  term().Type("03/15/26").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("End of file"));
    EXPECT_TRUE(t.Shows("Labels by date"));
  });
  term().Key(key::kEnter).Type("03/14/2026").Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Di - K1DDD"));
  });
  // Di is the last record. Moving past it gives the date message and a new question, not the end
  // of the run.
  term().Alt('s').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("End of file"));
    EXPECT_TRUE(t.Shows("Labels by date"));
  });
  // The first Enter closes the message and the second answers the date question with nothing. That
  // ends the run, which the title "Label print" tells apart from "Labels by date".
  term().Key(key::kEnter).Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Label print"));
  });
  term().Key(key::kEnter);
  Show();
  EXPECT_EQ(ReadFile("LABELS"), "");
  EXPECT_EQ(term().pending_steps(), 0u);
}

TEST_F(LabelTest, RequestsAreHeWantsWithoutSent) {
  Seed("K1AAA", "Ann", "Avon", "061595", logdata::kQslHeWants);                       // yes
  Seed("K1BBB", "Bob", "Bath", "061595", logdata::kQslHeWants | logdata::kQslSent);  // no
  Seed("K1CCC", "Cy", "Cork", "061595", logdata::kQslYouWant);                        // no
  Seed("K1DDD", "Di", "Derby", "061595", logdata::kQslHeWants | logdata::kQslReceived);  // yes
  // The first print takes Ann and moves straight on to Di, past the two contacts that do not
  // qualify; the second takes Di and finds no further request.
  Start('d', 'q').Alt('p').Alt('p').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("End of file"));
  });
  term().Key(key::kEnter);
  Show();
  EXPECT_EQ(ReadFile("LABELS"),
            Printed("Ann - K1AAA", "", "Avon", "") + Printed("Di - K1DDD", "", "Derby", ""));
}

TEST_F(LabelTest, WholeLogOneLabelPerContactInCallOrder) {
  Seed("W1AW", "Hiram", "Newington", "061595");  // 2
  Seed("DL1ABC", "Hans", "Berlin", "061595");    // 3
  Seed("DL1ABC", "Hans", "Bonn", "061695");      // 4
  Seed("AA1A", "", "", "061595");                // 5: no name or QTH key
  // The end markers maintenance leaves among the keys.
  index::IdxAdd("!zzzzzzzzz", 99999999, index::kKestoIdxSlot);
  // Both markers sort before "$", where the walk starts, and their record number lies outside the
  // log, so they could give no label either way.
  index::IdxAdd("#zzzzzzzzzzzz", 99999999, index::kKestoIdxSlot);
  Start('d', 'a');
  // One print for each of the four contacts; the next step must then find the end message.
  for (int i = 0; i < 4; ++i) term().Alt('p');
  term().Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("End of file")); });
  term().Key(key::kEnter);
  Show();
  // AA1A has no name, so its line begins with the blank of " - ": lines are trimmed on the right
  // only. The two DL1ABC contacts share a key and come newest first, record 4 before record 3.
  EXPECT_EQ(ReadFile("LABELS"), Printed(" - AA1A", "", "", "") +
                                    Printed("Hans - DL1ABC", "", "Bonn", "") +
                                    Printed("Hans - DL1ABC", "", "Berlin", "") +
                                    Printed("Hiram - W1AW", "", "Newington", ""));
}

TEST_F(LabelTest, SkipPrintsNothingAndAnEditedBoxPrintsAsEdited) {
  Seed("K1AAA", "Ann", "Avon", "061595");
  Seed("K1BBB", "Bob", "Bath", "061595");
  // Ann is skipped and must not appear in the file.
  Start('d', 'a').Alt('s').Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Bob - K1BBB")); });
  // Into the address box (Tab from the name), type, then the ZIP box.
  term().Key(key::kTab).Type("12 Elm St").Key(key::kTab).Key(key::kTab);
  // Five digits go into the six-column ZIP, so the label line ends in one blank. Print works from
  // this box too, and its return to the name box then runs past the last contact.
  term().Key(key::kHome).Type("01234").Alt('p');
  term().Key(key::kEnter);  // End of file
  Show();
  EXPECT_EQ(ReadFile("LABELS"), Printed("Bob - K1BBB", "12 Elm St", "Bath", "01234"));
}

TEST_F(LabelTest, PrinterIsAppendedToAndLabelsIsMadeAnewEachRun) {
  Seed("K1AAA", "Ann", "Avon", "061595");
  { std::ofstream("printer.out", std::ios::binary) << "before\r\n"; }
  { std::ofstream("LABELS", std::ios::binary) << "an old run\r\n"; }
  // The Alt+P after Start is the Print button, not the printer choice; the Enter closes "End of
  // file".
  Start('p', 'a').Alt('p').Key(key::kEnter);
  Show();
  // The bytes already in the printer's file stay in front of the new label.
  EXPECT_EQ(ReadFile("printer.out"), "before\r\n" + Printed("Ann - K1AAA", "", "Avon", ""));
  EXPECT_EQ(ReadFile("LABELS"), "an old run\r\n") << "the printer run leaves the file";

  Start('d', 'a').Alt('p').Key(key::kEnter);
  Show();
  EXPECT_EQ(ReadFile("LABELS"), Printed("Ann - K1AAA", "", "Avon", ""));
  // Exit while the first contact is still on show: no label was written, so Finish does not
  // commit.
  Start('d', 'a').Alt('e');
  Show();
  EXPECT_EQ(ReadFile("LABELS"), Printed("Ann - K1AAA", "", "Avon", ""))
      << "an exit before any label leaves the labels of the run before";
}

TEST_F(LabelTest, ARunWithNothingToPrintLeavesTheLabelsBefore) {
  Seed("K1BBB", "Bob", "Bath", "061595", logdata::kQslHeWants | logdata::kQslSent);
  { std::ofstream("LABELS", std::ios::binary) << "an old run\r\n"; }
  // The one contact has its card sent already, so the first Next finds nothing and the message
  // comes before any label is proposed.
  Start('d', 'q').Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("End of file")); });
  term().Key(key::kEnter);
  Show();
  EXPECT_EQ(ReadFile("LABELS"), "an old run\r\n");
}

TEST_F(LabelTest, CancelInTheModeChoiceWritesNothing) {
  Seed("K1AAA", "Ann", "Avon", "061595");
  { std::ofstream("LABELS", std::ios::binary) << "an old run\r\n"; }
  // Alt+L is the Cancel button of the mode form. The set-up fails and the form unloads without a
  // message, so no further key is queued.
  Start('d', 'l');
  Show();
  EXPECT_EQ(ReadFile("LABELS"), "an old run\r\n");
  EXPECT_EQ(term().pending_steps(), 0u);
}

TEST_F(LabelTest, APrinterThatCannotBeOpenedAsksAgain) {
  Seed("K1AAA", "Ann", "Avon", "061595");
  // The directory does not exist, so the file that stands for the printer cannot be opened.
  printer_.Set((headless_.dir() / "no-such-dir" / "printer.out").string());
  // The Enter closes the message naming the printer, which is shown before the opening is tried.
  term().Alt('p').Key(key::kEnter).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Open failure of your printer"));
  });
  // Closing the failure message brings the output question back.
  term().Key(key::kEnter).Then([](HeadlessTerminal&) { EXPECT_EQ(TopName(), "Labelout"); });
  // Escape gives up the output question, which ends the run before any mode is asked for.
  term().Key(key::kEscape);
  Show();
  EXPECT_EQ(term().pending_steps(), 0u);
}

// The mode choice over the label form: every caption whole.
TEST_F(LabelTest, TheModeChoiceShowsEveryCaptionWhole) {
  std::string screen;
  // The screen is copied while the mode form is up, because the form is gone by the time Show
  // returns.
  term().Alt('d').Key(key::kEnter).Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); });
  term().Alt('l');
  Show();
  for (const char* caption :
       {"Labels by entered call", "Labels starting at a", "specific date",
        "Labels for outstanding", "QSL requests", "Print labels for all",
        "log entries by callsign", "Cancel label print", "Press <Esc>"})
    EXPECT_NE(screen.find(caption), std::string::npos) << caption;
  EXPECT_TRUE(
      test_support::ScreenMatchesFile(screen, "kesto/labels/tests/screens/labelmod.txt"));
}

TEST_F(LabelTest, WholeScreen) {
  Seed("DL1ABC", "Hans", "Berlin", "031426");
  std::string screen;
  Start('d', 'a').Then([&](HeadlessTerminal& t) { screen = t.ScreenText(); });
  term().Alt('e');
  Show();
  // The frame starts at row 2, column 6 and measures 20 rows by 68 columns, as set in the Label
  // constructor. The seeded contact leaves mode and reports as EmptyContact made them, hence
  // "Baudot" and 0.
  const char* expected[] = {
      "",
      "",
      "      ╔═════════════════════[ Print mailing labels ]═════════════════════╗",
      "      ║                                                                  ║",
      "      ║  [ Log File information ]                                        ║",
      "      ║    Call: DL1ABC     Name: Hans                                   ║",
      "      ║    QTH: Berlin                                                   ║",
      "      ║    Date: 03/14/26  Time: 12:00(utc)       Freq:                  ║",
      "      ║    Mode: Baudot    TxRst:  0   RxRst:  0                         ║",
      "      ║                                                                  ║",
      "      ║                                                                  ║",
      "      ║  Name       Hans - DL1ABC                                        ║",
      "      ║                                                                  ║",
      "      ║  Address                                                         ║",
      "      ║                                                                  ║",
      "      ║  City, St   Berlin                                               ║",
      "      ║                                                                  ║",
      "      ║  Zip                                                             ║",
      "      ║                                                                  ║",
      "      ║         Print it              Skip                Exit           ║",
      "      ║                                                                  ║",
      "      ╚══════════════════════════════════════════════════════════════════╝",
      "",
      "",
      "",
  };
  std::string want;
  for (int row = 0; row < 25; ++row) {
    std::string line = expected[row];
    int columns = 0;
    // Counts columns, not bytes, by leaving out UTF-8 continuation bytes: "║" is three bytes, E2
    // 95 91, of which just the first counts. The top border thus has 6 + 68 = 74 columns and gets
    // six blanks to reach 80.
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
    line.append(80 - columns, ' ');
    // Rows are joined by line feeds, with none after the last.
    want += line + (row < 24 ? "\n" : "");
  }
  EXPECT_EQ(screen, want);
}

}  // namespace
}  // namespace kesto::labels
