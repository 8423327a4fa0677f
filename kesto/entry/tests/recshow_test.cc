// The contact form driven through the headless terminal as an operator would:
// the UTC stamp, the field checks, the QSL keys, the look-ups, the Yes path
// with every byte it writes, and the edit, view and recovery modes.
#include "kesto/entry/recshow.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kesto/entry/tests/entry_fixture.h"
#include "logbook/logbook.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/mode_codes.h"
#include "platform/devices/callbook.h"
#include "platform/terminal/input_event.h"
#include "tests/support/screen_file.h"

namespace kesto::entry {
namespace {

namespace key = platform::key;
namespace f = logdata::field;
using platform::HeadlessTerminal;
using platform::Tone;

// A refusal sounds as these two tones in this order. Tests compare the whole tone log with it, so
// a second alarm or a stray beep fails them too; loops clear the log before each case for that
// reason.
const std::vector<Tone> kAlarm = {{800, 2}, {660, 2}};

// Stands in for the offline book. It notes each call asked for, so a test can also prove that no
// question was put, and it hands back whatever reply the test prepared.
class FakeCallBook : public platform::CallBook {
 public:
  bool Present() const override { return true; }
  bool Lookup(std::string_view call, Reply& reply) override {
    calls.emplace_back(call);
    reply = answer;
    // The first byte of the reply is its status: 0 means found. A value-initialised answer
    // therefore counts as a hit until a test sets that byte to something else.
    return answer[0] == 0;
  }
  Reply answer{};
  std::vector<std::string> calls;
};

// Overwrites reply bytes from `offset` on without adding a terminator or checking the end. Callers
// that need a NUL pass it inside `text`, which takes a std::string built with an explicit length.
void Put(platform::CallBook::Reply& reply, std::size_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) reply[offset + i] = text[i];
}

// Each test queues keys and checks on the terminal first and then calls Show, which plays them
// against a fresh form. Checks inside Then run while the form is open; code after Show sees only
// what the form left in the session and the files.
class RecShowTest : public EntryFixture {
 protected:
  // Shows the form in `mode` and plays the script typed so far.
  void Show(std::int16_t mode) {
    // form_state works both ways: it goes in as the mode to open and comes back as the outcome,
    // for example 0 in and 99 out when adding is ended. It has to be set again before every form.
    session().form_state = mode;
    RecShow form(session());
    form.ShowModal();
  }
  // Tab from box to box, typing into each the text given (nullptr: leave it).
  HeadlessTerminal& Fill(const std::vector<const char*>& texts) {
    // There is one Tab per entry, so the focus ends on the box after the last one. Seven entries
    // leave the mode box and thereby run its check; ten end in the QSL box.
    for (const char* t : texts) {
      if (t) term().Type(t);
      term().Key(key::kTab);
    }
    return term();
  }
  logdata::LogRecord& Current() { return session().log.current(); }
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A full disk at the Yes path (a file size limit with room for 128 bytes of
// the record): KESTO ends with the write-failed status, and nothing of the
// contact stays while the contacts before it do.
TEST_F(RecShowTest, AFullDiskAtTheYesPathEndsKestoWithTheContactUndone) {
  // The two earlier contacts give all three files real content, so the comparison at the end can
  // tell an undone write from a file that was cut short or emptied.
  Seed("K1ABC", "Ann", "Boston");
  Seed("K2ABC", "Bob", "Albany");
  const std::string log_before = ReadAll("KESTO.DAT");
  const std::string index_before = ReadAll("KESTO.IDX");
  const std::string counters_before = ReadAll("KESTO.QSL");
  Fill({"dl1abc", "hans", "berlin", nullptr, nullptr, "14070.00", "cw", "579", "599", nullptr, "y",
        "first qso"})
      .Alt('y');
  auto save_on_a_full_disk = [&] {
    // Going over the file size limit raises SIGXFSZ, which by default kills the process. Ignored,
    // it lets the write fail with an error instead, and that is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // A record takes 200 bytes, so with 128 to spare the append can begin but cannot finish.
    limit.rlim_cur = log_before.size() + 128;
    limit.rlim_max = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    Show(session::form_state::kAdd);
    // Reached only if the form returns in spite of the failed write. Status 0 then differs from
    // the expected one and the test fails.
    _exit(0);
  };
  // The statement runs in a child process, so the size limit and the ignored signal do not touch
  // this one. The files are shared, which is why the parent can inspect what the child left
  // behind.
  EXPECT_EXIT(save_on_a_full_disk(), ::testing::ExitedWithCode(logbook::kExitWriteFailed),
              "the contact was not saved");
  EXPECT_EQ(ReadAll("KESTO.DAT"), log_before);
  EXPECT_EQ(ReadAll("KESTO.IDX"), index_before);
  EXPECT_EQ(ReadAll("KESTO.QSL"), counters_before);
}

TEST_F(RecShowTest, YesPathWritesEveryByteTheThreeKeysAndTheStatistics) {
  // Call, name, QTH, date, time, frequency, mode, rcvd, xmit, selcal, QSL, comment.
  Fill({"dl1abc", "hans", "berlin", nullptr, nullptr, "14070.00", "cw", "579", "599", nullptr, "y",
        "first qso"})
      .Then([](HeadlessTerminal& t) {
        EXPECT_TRUE(t.Shows("Save this record to log file"));
        EXPECT_TRUE(t.Shows("Add log record?"));
      })
      .Alt('y');
  // The script is complete before the form opens. The form takes the stamp from the fixture's
  // clock, 10:05 on 15 June 1995, and its five-hour offset makes that 15:05 UTC.
  Show(0);
  EXPECT_EQ(session().form_state, 0);

  // The record is laid out by hand: text fields end in a NUL and are padded with spaces, numbers
  // are two bytes with the low one first. 599 is 0x0257 and so becomes 57 02. The explicit lengths
  // are needed because a plain literal would stop at its first NUL.
  std::string expected;
  expected += std::string("DL1ABC\0      ", 13);                      // Call
  expected += std::string("\0    ", 5);                               // SelCal
  expected += std::string("14070.00\0 ", 10);                         // Freq
  expected += std::string("\x57\x02", 2);                             // SntRST 599
  expected += std::string("\x43\x02", 2);                             // RcvRST 579
  expected += std::string("Hans\0     ", 10);                         // Name
  expected += std::string("Berlin\0", 7) + std::string(34, ' ');      // Qth
  expected += std::string("first qso\0", 10) + std::string(91, ' ');  // Cmnt
  expected += std::string("\x02\x00", 2);                             // Mode CW
  expected += std::string("1505\0", 5);                               // Time, 10:05 + 5 h
  expected += std::string("061595\0", 7);                             // Date
  expected += std::string("\x00\x02", 2);                             // DelMark, QSL You want
  // 13+5+10+2+2+10+41+101+2+5+7+2 = 200. The fixed offsets used in other tests follow from these
  // widths: SELCAL at 13, mode at 184, time at 186, date at 191.
  ASSERT_EQ(expected.size(), 200u);
  // The first contact added is record 2, since an empty log already counts one record.
  EXPECT_EQ(StoredRecord(2), expected);

  // One contact gives three keys in upper case: the name after "!", the QTH after "#" and the bare
  // call. Each leads to the same record number.
  EXPECT_EQ(LogIndexEntries(), (std::vector<std::string>{"!HANS=2", "#BERLIN=2", "DL1ABC=2"}));
  logbook::QslCounters c = logbook::ReadQslCounters();
  EXPECT_EQ(c[37], 1);  // DX contact on 20 m
  EXPECT_EQ(c[21], 1);  // a card awaited
}

TEST_F(RecShowTest, TimeZoneSevenAtHalfPastSixOnNewYearsEve) {
  // 18:30 plus seven hours is 25:30, so the hour wraps to 01:30 and the carry has to run through
  // day, month and year at once.
  headless_.clock().Set({1995, 12, 31, 18, 30, 0});
  headless_.time_zone().SetHoursToUtc(7);
  Fill({"w1xyz"}).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("01-01-96"));
    EXPECT_TRUE(t.Shows("01:30"));
  });
  term().Key(key::kEscape).Alt('y');  // discard it
  Show(0);
  EXPECT_EQ(session().form_state, 99);
}

TEST_F(RecShowTest, NegativeOffsetAcrossMidnightMovesTheDateBack) {
  // 02:15 less five hours is 21:15 of the day before, which again changes the month and the year
  // as well.
  headless_.clock().Set({1996, 1, 1, 2, 15, 0});
  headless_.time_zone().SetHoursToUtc(-5);
  Fill({"ja1abc", nullptr, nullptr, nullptr, nullptr, "7010", "ssb", nullptr, nullptr, nullptr,
        nullptr, nullptr})
      .Alt('y');
  Show(0);
  EXPECT_EQ(logdata::GetText(Current(), f::Date), "123195");
  EXPECT_EQ(logdata::GetText(Current(), f::Time), "2115");
  // Twelve bytes from 186 cover the time (5) and the date (7). The literal is split after the
  // first \0 because in one piece the digits that follow would be read as part of an octal escape,
  // \012.
  EXPECT_EQ(StoredRecord(2).substr(186, 12), std::string("2115\0"
                                                         "123195\0",
                                                         12));
}

TEST_F(RecShowTest, EmptyCallSignEndsAtOnceWithoutAQuestion) {
  // Leaving the call box empty is how an operator stops adding: one Tab ends the form with 99, and
  // the record count stays at the 1 of an empty log.
  term().Key(key::kTab);
  Show(0);
  EXPECT_EQ(session().form_state, 99);
  EXPECT_EQ(session().log.RecordCount(), 1);
}

TEST_F(RecShowTest, DateAndTimeChecksAlarmAndKeepTheFocus) {
  // The clock stands at 15 June 1995, so 06/17/95 is ahead of it. A two-digit year below 80
  // belongs to the 2000s: 010179 is read as 2079, a valid date but in the future, whereas 1979
  // written in full falls outside the range of years.
  struct Case {
    int tabs;  // from Callsign to the box
    const char* text;
    const char* message;
    const char* title;
    const char* box;
  } cases[] = {
      {3, "1-5-95", "Invalid date entered!", "Date field", "QSODate"},
      {3, "02/30/95", "Invalid date entered!", "Date field", "QSODate"},
      {3, "010179", "The date is in the future", "Date field", "QSODate"},
      {3, "06/17/95", "The date is in the future", "Date field", "QSODate"},
      {3, "12/24/1979", "Invalid date entered! The log holds the years 1980-2079.", "Date field",
       "QSODate"},
      {4, "2500", "Invalid time entered!", "Time field", "QSOTime"},
      {4, "9:30", "Invalid time entered!", "Time field", "QSOTime"},
  };
  for (const Case& c : cases) {
    platform::ClearToneLog();
    term().Type("w1xyz");
    for (int i = 0; i < c.tabs; ++i) term().Key(key::kTab);
    std::string focused;
    term().Type(c.text).Key(key::kTab).Then([&](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows(c.message)) << c.text;
      EXPECT_TRUE(t.Shows(c.title)) << c.text;
    });
    // Enter closes the message. The focus is read only after that, because while the message is
    // open the form's boxes are not on top.
    term().Key(key::kEnter).Then([&](HeadlessTerminal&) { focused = FocusedName(); });
    term().Key(key::kEscape).Alt('y');  // discard it
    Show(0);
    EXPECT_EQ(focused, c.box) << c.text;
    EXPECT_EQ(platform::ToneLog(), kAlarm) << c.text;
  }
}

TEST_F(RecShowTest, AcceptedDatesAndTimesReachTheRecord) {
  // Separators and year-first order are dropped on the way to MMDDYY, and the colon from the time.
  // 2400 is kept as typed; it does not become 0000 of the next day.
  struct Case {
    const char* date;
    const char* time;
    const char* stored_date;
    const char* stored_time;
  } cases[] = {
      {"010595", "2400", "010595", "2400"},
      {"01-05-95", "12:34", "010595", "1234"},
      {"01/05/95", "0930", "010595", "0930"},
      {"1995-01-05", "0930", "010595", "0930"},
  };
  for (const Case& c : cases) {
    Fill({"w1xyz", nullptr, nullptr, c.date, c.time, nullptr, "cw", nullptr, nullptr, nullptr,
          nullptr, nullptr})
        .Alt('y');
    Show(0);
    // A saved contact is appended, so the record count is also its number. The table runs in one
    // log, and each case therefore reads its own record.
    std::int32_t n = session().log.RecordCount();
    EXPECT_EQ(StoredRecord(n).substr(186, 5), std::string(c.stored_time) + std::string("\0", 1))
        << c.date;
    EXPECT_EQ(StoredRecord(n).substr(191, 7), std::string(c.stored_date) + std::string("\0", 1))
        << c.date;
  }
}

TEST_F(RecShowTest, ModeEntriesAreCheckedAgainstTheModeList) {
  // RTTY has code 0, so a code alone cannot show that an entry was refused; hence the separate
  // flag. "A" and "T" check that the beginning or a single letter of a listed mode is not enough.
  struct Case {
    const char* typed;
    bool accepted;
    std::int16_t code;
  } cases[] = {
      {"amtor", true, 7}, {"A", false, 0},      {"SIG-ID", false, 0}, {"T", false, 0},
      {"cw", true, 2},    {"hf pkt", true, 10}, {"", false, 0},
      {"ft8", true, 40},  {"FT4", true, 41},    {"rtty", true, 0},
      {"psk31", true, 42}, {"Olivia", true, 45}, {"digvoice", true, 47},
  };
  for (const Case& c : cases) {
    platform::ClearToneLog();
    std::string focused, box;
    term().Type("w1xyz");
    for (int i = 0; i < 6; ++i) term().Key(key::kTab);
    term().Then([&](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows("ATV RTTY FT8 FT4 PSK31 JS8 MFSK OLIVIA JT65")) << t.ScreenText();
      EXPECT_TRUE(t.Shows("DIGVOICE or DV")) << t.ScreenText();
    });
    // The empty case follows an accepted "hf pkt" whose contact was discarded. That it is refused
    // also shows that a dropped contact does not hand its mode on to the next form.
    if (*c.typed) term().Type(c.typed);
    term().Key(key::kTab);
    if (!c.accepted) {
      term().Then([&](HeadlessTerminal& t) {
        EXPECT_TRUE(t.Shows("Mode of operation required")) << c.typed;
      });
      term().Key(key::kEnter);
    }
    // A refusal empties the box as well as keeping the focus there, so both are noted before the
    // form is closed.
    term().Then([&](HeadlessTerminal&) {
      focused = FocusedName();
      box = platform::Ui::Get().Top()->Find("QSOMode")->text();
    });
    term().Key(key::kEscape).Alt('y');  // discard it
    Show(0);
    if (c.accepted) {
      EXPECT_EQ(focused, "RcvdRST") << c.typed;
      // The contact was discarded, yet its code is in the current record: the form puts the mode
      // there when the box is left, not only on the Yes path.
      EXPECT_EQ(logdata::GetInt(Current(), f::Mode), c.code) << c.typed;
      EXPECT_TRUE(platform::ToneLog().empty()) << c.typed;
    } else {
      EXPECT_EQ(focused, "QSOMode") << c.typed;
      EXPECT_EQ(box, "") << c.typed;
      EXPECT_EQ(platform::ToneLog(), kAlarm) << c.typed;
    }
  }
}

// Done checks the boxes with a rule as if the operator had left each: a call
// and Alt-D is refused at the mode, a bad date typed and skipped over with
// the mouse is refused at Done, and nothing is saved until all pass.
TEST_F(RecShowTest, DoneChecksEveryBoxWithARuleInTabOrder) {
  // Only the call is typed. The stamped date and time pass their checks and an empty frequency is
  // allowed, so the mode is the first box that Done can refuse.
  term().Type("w1xyz").Key(key::kTab).Alt('d').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Mode of operation required"));
  });
  term().Key(key::kEnter).Then([](HeadlessTerminal&) { EXPECT_EQ(FocusedName(), "QSOMode"); });
  term().Type("ssb").Alt('d').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Save this record to log file"));
  });
  term().Alt('y');
  Show(0);
  EXPECT_EQ(session().log.RecordCount(), 2);
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), 32);

  // A wrong time typed, then Done: refused at the time before the mode.
  term().Type("w1xyz").Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab);
  // Alt-D is pressed with the focus still in the time box, so the check comes from Done and not
  // from a Tab. 60 minutes is out of range.
  term().Type("12:60").Alt('d').Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Invalid time entered!"));
  });
  term().Key(key::kEnter).Then([](HeadlessTerminal&) { EXPECT_EQ(FocusedName(), "QSOTime"); });
  term().Key(key::kEscape).Alt('y');  // discard it
  Show(0);
  EXPECT_EQ(session().log.RecordCount(), 2);
}

// After a refused date the box's text is selected: what is typed replaces it.
TEST_F(RecShowTest, ARefusedEntryIsSelectedSoTypingReplacesIt) {
  term().Type("w1xyz").Key(key::kTab).Key(key::kTab).Key(key::kTab);
  // Month 13 is refused. Without the selection the next text would be added to the old one and
  // refused as well, so reaching the time box shows that it was replaced. 1275 does the same for
  // the time with its 75 minutes.
  term().Type("13/45/99").Key(key::kTab).Key(key::kEnter);  // refused, OK
  term().Type("01/05/95").Key(key::kTab).Then([](HeadlessTerminal&) {
    EXPECT_EQ(FocusedName(), "QSOTime");
  });
  term().Type("1275").Key(key::kTab).Key(key::kEnter);  // refused, OK
  term().Type("12:34").Key(key::kTab).Then([](HeadlessTerminal&) {
    EXPECT_EQ(FocusedName(), "QSOFreq");
  });
  term().Key(key::kEscape).Alt('y');  // discard it
  Show(0);
}

TEST_F(RecShowTest, FourDigitYearsAreStoredByTheirLastTwo) {
  // Month first with slashes, dashes or no separators, a two-digit year, and year first all have
  // to end as the same six digits, since the date field has room for no more than those and a NUL.
  for (const char* typed : {"12/24/1994", "12-24-1994", "12241994", "12/24/94", "1994-12-24"}) {
    // Call, name, QTH; the stamped date is selected, so the typing replaces it.
    Fill({"w1xyz", nullptr, nullptr, typed, nullptr, nullptr, "cw"}).Alt('d').Alt('y');
    Show(0);
    EXPECT_EQ(logdata::GetText(Current(), f::Date), "122494") << typed;
  }
}

TEST_F(RecShowTest, FrequenciesAreStoredSoThatTheyReadBackAsTyped) {
  // The entry is in kHz, but 14.074 and 144.300 are taken as MHz and multiplied by 1000. Whole kHz
  // gain ".00", while 21025.5 keeps its single decimal. "144300.00" with its NUL fills the ten
  // bytes of the field exactly.
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"7030", "7030.00"}, {"14.074", "14074.00"}, {"144.300", "144300.00"},
               {"21025.5", "21025.5"}};
  for (const Case& c : cases) {
    session().log.current() = logdata::EmptyContact();  // no frequency carried over
    Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr}).Then([](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows("Frequency in kHz"));
    });
    term().Type(c.typed).Key(key::kTab).Then([&](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows(c.stored)) << "shown converted before it is stored: " << c.typed;
    });
    term().Type("cw").Key(key::kTab).Alt('d').Alt('y');
    Show(0);
    std::int32_t n = session().log.RecordCount();
    EXPECT_EQ(logdata::GetText(Current(), f::Freq), c.stored) << c.typed;
    // Reading the record replaces the current one with what is on disk, so the second comparison
    // tests the file and not the form's own copy.
    session().log.ReadRecord(n);
    EXPECT_EQ(logdata::GetText(session().log.current(), f::Freq), c.stored)
        << "reads back as stored: " << c.typed;
  }
}

TEST_F(RecShowTest, WhatIsNotAFrequencyIsRefusedAndNeverStored) {
  // A decimal comma, letters, a negative value, zero and a second point: each is refused whole,
  // with no attempt to use the part that could be read as a number.
  for (const char* typed : {"14,074", "abc", "-7030", "0", "7.03.0"}) {
    session().log.current() = logdata::EmptyContact();
    platform::ClearToneLog();
    std::string focused;
    Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr}).Type(typed).Key(key::kTab).Then(
        [&](HeadlessTerminal& t) {
          EXPECT_TRUE(t.Shows("Invalid frequency entered!")) << typed;
          EXPECT_TRUE(t.Shows("Frequency field")) << typed;
        });
    // OK; Done checks the box again and refuses it again.
    term().Key(key::kEnter).Then([&](HeadlessTerminal&) { focused = FocusedName(); });
    term().Alt('d').Key(key::kEnter).Key(key::kEscape).Alt('y');
    Show(0);
    EXPECT_EQ(focused, "QSOFreq") << typed;
    // Two alarms of two tones each: one when Tab leaves the box and one when Done checks it again.
    EXPECT_EQ(platform::ToneLog().size(), 4u) << typed;
    EXPECT_EQ(session().log.RecordCount(), 1) << typed;
  }
  // An empty frequency stays allowed.
  session().log.current() = logdata::EmptyContact();
  Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, nullptr, "cw"}).Alt('d').Alt('y');
  Show(0);
  EXPECT_EQ(session().log.RecordCount(), 2);
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "");
}

TEST_F(RecShowTest, TheContactBeforeProposesItsFrequencyAndModeSelected) {
  Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, "7030", "cw"}).Alt('d').Alt('y');
  Show(0);
  // The next form shows both; Tab into each and type: the proposal goes.
  term().Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("7030.00"));
    EXPECT_TRUE(t.Shows("CW"));
  });
  // If the proposal were not selected, "3573" would join "7030.00" in the box instead of replacing
  // it.
  Fill({"dl1abc", nullptr, nullptr, nullptr, nullptr, "3573", "usb"}).Alt('d').Alt('y');
  Show(0);
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "3573.00");
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), logdata::ModeCode("USB"));
  // Left as proposed, they are the contact's.
  Fill({"ja1abc", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}).Alt('d').Alt('y');
  Show(0);
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "3573.00");
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), logdata::ModeCode("USB"));
  // The record an empty log starts with and the three contacts saved here.
  EXPECT_EQ(session().log.RecordCount(), 4);
}

TEST_F(RecShowTest, EscAsksBeforeATypedContactIsDropped) {
  // Nothing typed: Esc ends at once.
  term().Key(key::kEscape);
  Show(0);
  EXPECT_EQ(session().form_state, 99);
  // Typed: No keeps the form and what was typed; Yes drops it.
  term().Type("w1xyz").Key(key::kTab).Key(key::kEscape).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Discard this contact?"));
  });
  term().Alt('n').Then([](HeadlessTerminal& t) {
    EXPECT_FALSE(t.Shows("Discard this contact?"));
    EXPECT_TRUE(t.Shows("W1XYZ"));
  });
  term().Key(key::kEscape).Alt('y');
  Show(0);
  EXPECT_EQ(session().form_state, 99);
  EXPECT_EQ(session().log.RecordCount(), 1);
}

// An edit that changes only the QSL bits leaves the frequency and its band.
TEST_F(RecShowTest, AnEditOfTheQslBitsKeepsTheFrequency) {
  Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, "21025", "cw"}).Alt('d').Alt('y');
  Show(0);
  // Edit mode works on the session's current record, so the contact has to be read into it before
  // the form opens.
  session().log.ReadRecord(2);
  // To the QSL box: call, name, QTH, date, time, frequency, mode, two RSTs, SELCAL.
  for (int i = 0; i < 10; ++i) term().Key(key::kTab);
  term().Type("r").Alt('d').Alt('s');
  Show(1);
  // 2 is the edit form's answer for Save; the edited values are then in the current record.
  EXPECT_EQ(session().form_state, 2);
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "21025.00");
}

// The stamp is the system clock's UTC, whatever offset the log stores: a
// zone of its own, summer time and a half-hour zone.
TEST_F(RecShowTest, TheStampIsTheSystemsUtc) {
  // In these zone strings a positive number lies west of Greenwich: EST5 adds five hours, 18:30 to
  // 23:30. The July case takes off two hours for summer time and the January one a single hour,
  // which moves 00:30 back into the old year. The Newfoundland case adds 3:30 and passes midnight
  // the other way.
  struct Case {
    const char* tz;
    platform::LocalTime local;
    const char* date;
    const char* time;
  } cases[] = {
      {"EST5", {2026, 3, 14, 18, 30, 0}, "03-14-26", "23:30"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 7, 1, 12, 0, 0}, "07-01-26", "10:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 1, 1, 0, 30, 0}, "12-31-25", "23:30"},
      {"IST-5:30", {2026, 12, 24, 12, 0, 0}, "12-24-26", "06:30"},
      {"NST3:30NDT,M3.2.0,M11.1.0", {2026, 12, 24, 21, 0, 0}, "12-25-26", "00:30"},
  };
  session().time_zone = 0;  // what the log stores does not count
  for (const Case& c : cases) {
    headless_.time_zone().Set(c.tz);
    headless_.clock().Set(c.local);
    Fill({"w1xyz"}).Then([&](HeadlessTerminal& t) {
      EXPECT_TRUE(t.Shows(c.date)) << c.tz;
      EXPECT_TRUE(t.Shows(c.time)) << c.tz;
    });
    term().Key(key::kEscape).Alt('y');  // discard it
    Show(0);
  }
}

TEST_F(RecShowTest, QslKeysToggleBitsAndShowTheirText) {
  // h, y, r and s stand for the bits 1, 2, 4 and 8 in either case, and a second press clears the
  // bit again. So "hS" gives 1+8 = 9 and "yrx" gives 2+4 = 6 with one beep for the x.
  struct Case {
    const char* keys;
    std::uint8_t bits;
    const char* text;
    int beeps;
  } cases[] = {
      {"hh", 0, "", 0},
      {"hS", 9, "He wants Sent QSL", 0},
      {"yrx", 6, "You want Rcvd QSL", 1},
      {"q1", 0, "", 2},
  };
  for (const Case& c : cases) {
    platform::ClearToneLog();
    std::string shown;
    Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, nullptr, "cw", nullptr, nullptr, nullptr});
    term().Type(c.keys).Then(
        [&](HeadlessTerminal&) { shown = platform::Ui::Get().Top()->Find("QSL")->text(); });
    term().Key(key::kEscape).Alt('y');  // discard it
    Show(0);
    // The bits reach the current record although the contact is discarded. Each form starts from
    // none: 9 in one case does not show up in the 6 of the next.
    EXPECT_EQ(logdata::GetByte(Current(), f::QSL), c.bits) << c.keys;
    EXPECT_EQ(shown, c.text) << c.keys;
    // The beep for an unknown key is logged as a tone of 0, 0, which sets it apart from the
    // two-tone alarm.
    EXPECT_EQ(platform::ToneLog(), std::vector<Tone>(c.beeps, Tone{0, 0})) << c.keys;
  }
}

TEST_F(RecShowTest, AmtorWithoutSelcalCannotBeSaved) {
  std::string focused;
  // Tab leaves the mode box without complaint, since SELCAL comes later in the tab order. The rule
  // is applied at Done, and the focus goes back to the mode.
  Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, nullptr, "amtor"})
      .Alt('d')
      .Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("SELCAL required for AMTOR mode")); })
      .Key(key::kEnter)
      .Then([&](HeadlessTerminal&) { focused = FocusedName(); })
      .Key(key::kEscape).Alt('y');
  Show(0);
  EXPECT_EQ(focused, "QSOMode");
  EXPECT_EQ(session().log.RecordCount(), 1);
  EXPECT_EQ(platform::ToneLog(), kAlarm);
}

TEST_F(RecShowTest, AmtorWithSelcalIsSavedUpperCased) {
  Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, nullptr, "amtor", nullptr, nullptr, "wxyz "})
      .Alt('d')
      .Alt('y');
  Show(0);
  // Four letters and a NUL fill the five-byte field; the space typed after them is not stored.
  EXPECT_EQ(StoredRecord(2).substr(13, 5), "WXYZ" + std::string("\0", 1));
  EXPECT_EQ(StoredRecord(2)[184], 7);
}

TEST_F(RecShowTest, NoDeclinesOneContactAndCancelStopsAdding) {
  // Call, name, QTH, date, time, frequency left; the mode typed.
  Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, nullptr, "cw"}).Alt('d').Alt('n');
  Show(0);
  EXPECT_EQ(session().form_state, 0);
  Fill({"w1xyz", nullptr, nullptr, nullptr, nullptr, nullptr, "cw"}).Alt('d').Alt('c');
  Show(0);
  EXPECT_EQ(session().form_state, 99);
  EXPECT_EQ(session().log.RecordCount(), 1);
}

TEST_F(RecShowTest, KnownCallFillsNameAndQthWithoutTheCallBook) {
  FakeCallBook book;
  // The session keeps a pointer to this local object, so the book has to outlive the Show below.
  session().call_book = &book;
  // Two contacts with the same call and different names show which of them the form picks.
  Seed("K1ABC", "Old", "Elsewhere");
  Seed("K1ABC", "Mary", "Hartford");
  std::string name, qth;
  Fill({"k1abc"}).Then([&](HeadlessTerminal&) {
    name = platform::Ui::Get().Top()->Find("UserName")->text();
    qth = platform::Ui::Get().Top()->Find("Qth")->text();
  });
  term().Key(key::kEscape).Alt('y');  // discard it
  Show(0);
  EXPECT_EQ(name, "Mary");  // the latest contact comes first in the index
  EXPECT_EQ(qth, "Hartford");
  EXPECT_TRUE(book.calls.empty());
}

TEST_F(RecShowTest, NewCallAsksTheCallBook) {
  FakeCallBook book;
  // The name is at 70, the city at 120 and the state at 141 in the reply. The form joins the last
  // two as "City, St" and changes the book's capitals to capitalised words.
  Put(book.answer, 70, std::string("ROBERT\0", 7));
  Put(book.answer, 120, std::string("NEWINGTON\0", 10));
  Put(book.answer, 141, "CT ");
  session().call_book = &book;
  // K1ABCD begins with K1ABC, so a look-up in the log that accepted a mere prefix would propose
  // "Other" and leave the book unasked.
  Seed("K1ABCD", "Other", "Somewhere");  // a longer call that is no match
  Fill({"k1abc", nullptr, nullptr, nullptr, nullptr, nullptr, "cw", nullptr, nullptr, nullptr,
        nullptr, nullptr})
      .Alt('y');
  Show(0);
  // Exactly one question, and in upper case although the call was typed in lower case.
  EXPECT_EQ(book.calls, std::vector<std::string>{"K1ABC"});
  EXPECT_EQ(logdata::GetText(Current(), f::Name), "Robert");
  EXPECT_EQ(logdata::GetText(Current(), f::Qth), "Newington, Ct");
}

TEST_F(RecShowTest, CallBookWithoutTheCallLeavesNameAndQthEmpty) {
  FakeCallBook book;
  // A status other than 0 makes the look-up fail. The name left in the reply shows that the form
  // goes by the result and not by whatever bytes it finds.
  book.answer[0] = 1;
  Put(book.answer, 70, std::string("ROBERT\0", 7));
  session().call_book = &book;
  // Starts as a value the box cannot hold here, so that an empty result proves the check did run.
  std::string name = "unset";
  Fill({"k9zzz"}).Then(
      [&](HeadlessTerminal&) { name = platform::Ui::Get().Top()->Find("UserName")->text(); });
  term().Key(key::kEscape).Alt('y');  // discard it
  Show(0);
  EXPECT_EQ(book.calls.size(), 1u);
  EXPECT_EQ(name, "");
}

TEST_F(RecShowTest, EditModeShowsTheRecordAndDeleteMarksIt) {
  std::int32_t n = Seed("DL1ABC", "Hans", "Berlin");
  session().log.ReadRecord(n);
  // These fields are set only in the current record, not on disk, and the form shows them from
  // there. SELCAL is needed because Done would refuse AMTOR without it.
  logdata::SetInt(Current(), f::Mode, 7);
  logdata::SetText(Current(), f::SelCal, "ABCD");
  logdata::SetByte(Current(), f::QSL, logdata::kQslHeWants | logdata::kQslSent);
  logdata::SetInt(Current(), f::SntRST, 599);
  term()
      .Then([](HeadlessTerminal& t) {
        EXPECT_TRUE(t.Shows("Browse view with Edit and Delete"));
        EXPECT_TRUE(t.Shows("06/14/95"));
        EXPECT_TRUE(t.Shows("12:00"));
        EXPECT_TRUE(t.Shows("Amtor"));
        EXPECT_TRUE(t.Shows("He wants Sent QSL"));
        EXPECT_TRUE(t.Shows("599"));
      })
      .Alt('d')
      .Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Re-process entry")); })
      .Alt('d');
  Show(1);
  // Delete also answers 1, the value that went in, so the mark of 255 in the record is what proves
  // the deletion.
  EXPECT_EQ(session().form_state, 1);
  EXPECT_EQ(logdata::GetByte(Current(), f::DelMark), 255);
  EXPECT_EQ(logdata::GetText(Current(), f::Date), "061495");
}

TEST_F(RecShowTest, DigitalReportsShowSignedAndAreStoredAsNumbers) {
  std::int32_t n = Seed("JA1ABC");
  session().log.ReadRecord(n);
  // With a digital mode the report fields hold signed values, shown with a sign and two digits.
  // Saving without touching them has to turn "+05" and "-03" back into 5 and -3.
  logdata::SetInt(Current(), f::Mode, logdata::kModeFt8);
  logdata::SetInt(Current(), f::SntRST, 5);
  logdata::SetInt(Current(), f::RcvRST, -3);
  term().Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("+05"));
    EXPECT_TRUE(t.Shows("-03"));
  });
  term().Alt('d').Alt('s');
  Show(1);
  EXPECT_EQ(session().form_state, 2);
  EXPECT_EQ(logdata::GetInt(Current(), f::SntRST), 5);
  EXPECT_EQ(logdata::GetInt(Current(), f::RcvRST), -3);
}

TEST_F(RecShowTest, EditModeSaveRedoAndCancel) {
  std::int32_t n = Seed("DL1ABC", "Hans", "Berlin");
  session().log.ReadRecord(n);
  // Redo puts the focus back on the call; Save then leaves 2 with the edits.
  term().Key(key::kTab).Type("fritz").Alt('d').Alt('r');
  std::string focused;
  term().Then([&](HeadlessTerminal&) { focused = FocusedName(); }).Alt('d').Alt('s');
  Show(1);
  EXPECT_EQ(focused, "Callsign");
  EXPECT_EQ(session().form_state, 2);
  EXPECT_EQ(logdata::GetText(Current(), f::Name), "Fritz");
  EXPECT_EQ(logdata::GetByte(Current(), f::DelMark), 0);

  // Esc at the question cancels the edit, which gives 0 instead of the 2 for Save.
  term().Alt('d').Key(key::kEscape);
  Show(1);
  EXPECT_EQ(session().form_state, 0);
}

TEST_F(RecShowTest, RecoveryModeAsksAndLeavesTheAnswer) {
  // 255 is the deletion mark, so this contact is already deleted, as one offered for recovery
  // would be.
  std::int32_t n = Seed("DL1ABC", "Hans", "Berlin", 255);
  session().log.ReadRecord(n);
  term()
      .Then([](HeadlessTerminal& t) {
        EXPECT_TRUE(t.Shows("Recover this record"));
        EXPECT_TRUE(t.Shows("Log record recover"));
        EXPECT_TRUE(t.Shows("DL1ABC"));
      })
      .Alt('n');
  Show(9);
  // 7 is the answer for No in this mode.
  EXPECT_EQ(session().form_state, 7);
}

TEST_F(RecShowTest, ViewTimerClosesAfterSixTicks) {
  std::int32_t n = Seed("DL1ABC", "Hans", "Berlin");
  session().log.ReadRecord(n);
  // The timer ticks once a second: at 5.5 seconds five ticks have passed and the form is still
  // open; 600 ms more bring the sixth, which closes it with 99.
  term().Advance(5500).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("View log entries"));
    EXPECT_TRUE(t.Shows("Press <Tab> to view next record"));
  });
  term().Advance(600);
  Show(3);
  EXPECT_EQ(session().form_state, 99);
  EXPECT_EQ(session().view_ticks, 6);
}

// The whole contact form: in add mode as it opens, and in edit mode with a
// contact in every box.
TEST_F(RecShowTest, WholeScreen) {
  std::string add, edit;
  // Esc on an untouched form closes it without a question, so one key is enough after the screen
  // is taken.
  term().Then([&](HeadlessTerminal& t) { add = t.ScreenText(); }).Key(key::kEscape);
  Show(session::form_state::kAdd);
  EXPECT_TRUE(test_support::ScreenMatchesFile(add, "kesto/entry/tests/screens/recshow_add.txt"));

  std::int32_t n = Seed("DL1ABC", "Hans", "Berlin");
  session().log.ReadRecord(n);
  // Filled in after the read, and only in memory, so that the boxes the seeded contact may leave
  // empty have something to show.
  logdata::SetText(Current(), f::Freq, "14070.00");
  logdata::SetText(Current(), f::Cmnt, "first qso");
  logdata::SetInt(Current(), f::Mode, 2);
  logdata::SetInt(Current(), f::SntRST, 599);
  logdata::SetInt(Current(), f::RcvRST, 579);
  logdata::SetByte(Current(), f::QSL, logdata::kQslHeWants | logdata::kQslSent);
  term().Then([&](HeadlessTerminal& t) { edit = t.ScreenText(); }).Key(key::kEscape);
  Show(session::form_state::kEdit);
  EXPECT_TRUE(test_support::ScreenMatchesFile(edit, "kesto/entry/tests/screens/recshow_edit.txt"));
}

}  // namespace
}  // namespace kesto::entry
