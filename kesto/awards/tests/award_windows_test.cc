// The WAS and DXCC windows through the headless terminal: the mode choice,
// the load, the duplicate-prefix choice and what it writes, the prefix
// message, the printed listings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/awards/dxcc.h"
#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/mode.h"
#include "kesto/awards/tests/award_log_fixture.h"
#include "kesto/awards/was.h"
#include "logdata/log_companion.h"
#include "logdata/text_helpers.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"
#include "platform/tests/env_guard.h"
#include "platform/forms/ui.h"
#include "tests/support/headless_kesto.h"

namespace kesto::awards {
namespace {

namespace key = platform::key;
using platform::HeadlessTerminal;

using test_support::FocusedName;

// A raw string's text without the line break after its opening.
std::string Screen(const char* raw) { return std::string(raw + 1); }

const char kList[] =
    "Hawaii\nKH6\n99\n"                      // 1
    "Finland\nOH\nOH0*\n99\n"                // 2
    "Aland Islands\nOH0*\n99\n"              // 3
    "Fed. Rep. of Germany\nDL<901002\n99\n"  // 4
    "Japan\nJA\n99\n"                        // 5
    "999\n";

// Compared with the whole screen for equality, so the blank rows and the trailing spaces count.
// The arrows stand at Phone because the screen is kept before any key is sent.
const char kModeScreen[] = R"(
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                             ╔════════Mode════════╗                             
                             ║                    ║                             
                             ║    ►  Phone   ◄    ║                             
                             ║                    ║                             
                             ║         CW         ║                             
                             ║                    ║                             
                             ║        Rtty        ║                             
                             ║                    ║                             
                             ║       Mixed        ║                             
                             ║                    ║                             
                             ║                    ║                             
                             ║       Cancel       ║                             
                             ║                    ║                             
                             ╚════════════════════╝                             
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                )";

// What the three contacts of TheWasScreen give for CW: AZ worked and confirmed on 15, CA worked
// but not confirmed on 40. The list box has room for the first 17 states only; WasPrintsItsListing
// covers the rest.
const char kWasScreen[] = R"(
╔══════════════════Worked All States                      CW═══════════════════╗
║    State       160    80    40    30    20    17    15    12    10    Any    ║
║   AK      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   AL      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   AR      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   AZ      │     │     │     │     │     │     │  Y/Y│     │     │   Y/Y      ║
║   CA      │     │     │  Y/n│     │     │     │     │     │     │   Y/n      ║
║   DE      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   FL      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   GA      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   HI      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   ID      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   IA      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   IN      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   IL      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   KS      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   KY      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   LA      │     │     │     │     │     │     │     │     │     │   n/n      ║
║   MI      │     │     │     │     │     │     │     │     │     │   n/n      ║
║                                                                              ║
║ Format:    Press <Esc> when done                                             ║
║ QSO/QSL                                                                      ║
║                       Done                      Print                        ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝)";

// The call no country matches comes before the countries, and the countries keep the order of the
// list. The bottom row counts confirmed countries only: Japan gives 1 under 20 and under Any,
// while Finland, worked on 40 without a card, adds nothing.
const char kDxccScreen[] = R"(
╔═════════════════════════DXCC                      CW═════════════════════════╗
║ Country                        160  80  40  30  20  17  15  12  10  Any      ║
║ ~~Unknown prefix ZZ9ZZ                                                       ║
║ Hawaii                       │   │   │   │   │   │   │   │   │   │ n/n       ║
║ Finland                      │   │   │Y/n│   │   │   │   │   │   │ Y/n       ║
║ Aland Islands                │   │   │   │   │   │   │   │   │   │ n/n       ║
║ Fed. Rep. Of Germany         │   │   │   │   │   │   │   │   │   │ n/n       ║
║ Japan                        │   │   │   │   │Y/Y│   │   │   │   │ Y/Y       ║
║ ►►► DXCC confirmed ◄◄◄       │  0│  0│  0│  0│  1│  0│  0│  0│  0│   1       ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║ Format: QSO/QSL  <Esc> when done, <Enter> to see prefix                      ║
║                                                                              ║
║                       Done                      Print                        ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝)";

// The panel takes the place of the listing while the load waits for an answer. The prefix appears
// without its star and the countries in capitals. A log with a single added contact reads "entry 2
// of 2", because the contact is record 2.
const char kChoiceScreen[] = R"(
╔═══════════════════════DXCC                  All modes════════════════════════╗
║ Contact information                     Duplicate country prefix             ║
║ Call: OH0AB                               Prefix = OH0                       ║
║                                        A. FINLAND                            ║
║ Name: Pekka                            B. ALAND ISLANDS                      ║
║                                                                              ║
║ Date: 06/15/95                                                               ║
║                                                                              ║
║ Time: 12:34                                                                  ║
║                                                                              ║
║ Frequency: 14070.00                                                          ║
║                                                                              ║
║ RST(sent): 0                                                                 ║
║                                                                              ║
║ RST(rcvd): 0                                                                 ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║ Select country with letter on left.  Or press <Esc> to bypass the log entry. ║
║ Format: QSO/QSL  Reading log entry 2 of 2                                    ║
║                                                                              ║
║                       Done                      Print                        ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝)";

class AwardWindowsTest : public testing::AwardLogTest {
 protected:
  // The base class goes first, since the printer path is built from its directory. Pointing the
  // printer at a file there lets Printed read back the listing. The tone log is reached through
  // free functions and not through the fixture, so it is emptied here for the test that compares
  // it exactly.
  void SetUp() override {
    AwardLogTest::SetUp();
    printer_.Set((headless_.dir() / "LPT1.OUT").string());
    platform::ClearToneLog();
  }
  std::string Printed() { return ReadFile("LPT1.OUT"); }
  // The script has to be queued before this call, because ShowModal is what plays it. It must end
  // with a step that closes the window, and the check on pending steps proves that the window did
  // not close before the script was used up.
  void ShowDxcc() {
    DXCC form(session());
    form.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
  }
  void ShowWas() {
    Was form(session());
    form.ShowModal();
    EXPECT_EQ(term().pending_steps(), 0u);
  }
  // Keeps the screen when the script reaches this point.
  HeadlessTerminal& Keep(std::string& screen) {
    // The step runs later, inside ShowModal, so `screen` must still be alive then. Returning the
    // terminal lets the next key be chained on.
    return term().Then([&screen](HeadlessTerminal& t) { screen = t.ScreenText(); });
  }
  // A member, so that a test can set another path after SetUp, as the two printer failure tests
  // do.
  platform::testing::EnvGuard printer_{"KESTO_PRINTER"};
};

// --- Mode ---

TEST_F(AwardWindowsTest, ModeScreenAndWhatEachButtonLeaves) {
  // The four classes leave 1 to 4 in the order of their buttons. Cancel and Esc are separate cases
  // that must both leave 0.
  const struct {
    int key;  // Alt letter, or Esc
    std::int16_t state;
    ModeClass mode_class;
  } cases[] = {
      {'p', 1, ModeClass::kVoice},     {'c', 2, ModeClass::kCw},
      {'r', 3, ModeClass::kDigital},   {'m', 4, ModeClass::kAll},
      {'n', 0, ModeClass::kCancelled}, {key::kEscape, 0, ModeClass::kCancelled},
  };
  for (const auto& c : cases) {
    // Queued ahead of the key, so it is the opening screen that is kept, and it must be the same
    // in every case.
    std::string screen;
    Keep(screen);
    if (c.key == key::kEscape) {
      term().Key(key::kEscape);
    } else {
      term().Alt(static_cast<char>(c.key));
    }
    // No case expects 9, so a form that left FormState untouched would fail, even in the two cases
    // that expect 0.
    session().form_state = 9;
    EXPECT_EQ(ChooseModeClass(session()), c.mode_class) << c.key;
    EXPECT_EQ(session().form_state, c.state) << c.key;
    EXPECT_EQ(screen, Screen(kModeScreen));
  }
}

// --- Worked All States ---

TEST_F(AwardWindowsTest, TheWasScreen) {
  // The state is found at the end of the Qth in spite of the mixed case and the closing period.
  Add({.call = "K7AA", .freq = "21450.00", .qth = "Phoenix, Az.", .qsl = logdata::kQslReceived});
  Add({.call = "N6AA", .freq = "7010.00", .qth = "Fresno, Ca"});
  // Kept out by the CW class alone: the call and the Qth would place it in CA, so a fault in the
  // class test would show as an entry under 80.
  Add({.call = "N6AB", .freq = "3510.00", .qth = "Napa, Ca", .mode = 32});  // SSB
  std::string screen;
  term().Alt('c');
  Keep(screen).Key(key::kEscape);
  ShowWas();
  EXPECT_EQ(screen, Screen(kWasScreen));
}

// The first script is the single key for Cancel. Since nothing else is queued, the window has to
// close by itself once the Mode form is left.
TEST_F(AwardWindowsTest, WasCancelClosesAtOnceAndASecondOpeningTakesItsOwnClass) {
  Add({.call = "K7AA", .freq = "14020.00", .qth = "Phoenix, Az", .mode = 2});
  Add({.call = "K7AA", .freq = "7200.00", .qth = "Phoenix, Az", .mode = 32});
  term().Alt('n');
  ShowWas();
  std::string cw, voice;
  term().Alt('c');
  Keep(cw).Key(key::kEscape);
  ShowWas();
  term().Alt('p');
  Keep(voice).Key(key::kEscape);
  ShowWas();
  // Each bar opens a band cell, so the number of bars before Y/n tells the band: five for 20
  // meters, where the CW contact is, and three for 40, where the voice contact is. Both contacts
  // share one call and state, which leaves the cell as the only difference.
  const std::string az_cw = "AZ      \xB3     \xB3     \xB3     \xB3     \xB3  Y/n";
  const std::string az_voice = "AZ      \xB3     \xB3     \xB3  Y/n\xB3     \xB3   ";
  EXPECT_NE(cw.find("Worked All States" + std::string(22, ' ') + "CW"), std::string::npos);
  EXPECT_NE(voice.find("Worked All States" + std::string(20, ' ') + "Voice"), std::string::npos);
  // The expected pieces hold the bar as the single byte B3, while the screen text is UTF-8, so
  // each bar is turned into U+2502 before the search.
  auto shows = [](const std::string& screen, const std::string& cp437) {
    std::string utf8;
    for (char c : cp437) utf8 += c == '\xB3' ? "\u2502" : std::string(1, c);
    return screen.find(utf8) != std::string::npos;
  };
  EXPECT_TRUE(shows(cw, az_cw));
  EXPECT_FALSE(shows(cw, az_voice));
  EXPECT_TRUE(shows(voice, az_voice));
}

// Closing unloads the window, so showing the same one again asks the class
// and counts afresh.
TEST_F(AwardWindowsTest, AWindowShownAgainStartsAfresh) {
  WriteFile("DXCC.DAT", kList);
  Add({.call = "JA1AA", .freq = "14020.00", .mode = 2});
  std::vector<std::string> titles;
  // The title is part of the top frame line, hence row 0.
  auto title = [&](HeadlessTerminal& t) { titles.push_back(t.Row(0)); };
  // Built once outside the loop, unlike in ShowWas and ShowDxcc, so the second pass shows the very
  // same objects again. Any class or count kept from the first pass would turn up in the later
  // titles.
  Was was(session());
  DXCC dxcc(session());
  // Each pass opens WAS and then DXCC, so the titles come as WAS CW, DXCC CW, WAS Voice, DXCC
  // Voice.
  for (char letter : {'c', 'p'}) {
    term().Alt(letter).Then(title).Key(key::kEscape);
    was.ShowModal();
    term().Alt(letter).Then(title).Key(key::kEscape);
    dxcc.ShowModal();
  }
  ASSERT_EQ(titles.size(), 4u);
  EXPECT_NE(titles[0].find("Worked All States" + std::string(22, ' ') + "CW"), std::string::npos);
  EXPECT_NE(titles[1].find("DXCC" + std::string(22, ' ') + "CW"), std::string::npos);
  EXPECT_NE(titles[2].find("Worked All States" + std::string(20, ' ') + "Voice"),
            std::string::npos);
  EXPECT_NE(titles[3].find("DXCC" + std::string(20, ' ') + "Voice"), std::string::npos);
  // Checked here because this test shows its windows without the helpers that do it.
  EXPECT_EQ(term().pending_steps(), 0u);
}

TEST_F(AwardWindowsTest, WasPrintsItsListing) {
  Add({.call = "K7AA", .freq = "21450.00", .qth = "Phoenix, Az.", .qsl = logdata::kQslReceived});
  std::string focused;
  // The first key answers the Mode form with Mixed. By then the WAS window is the active one, so P
  // means Print here and not Phone.
  term().Alt('m').Alt('p').Then([&](HeadlessTerminal&) { focused = FocusedName(); });
  term().Key(key::kEscape);
  ShowWas();
  std::string expected =
      "       State       160    80    40    30    20    17    15    12    10    Any\r\n" +
      std::string(6, ' ') + std::string(71, '=') + "\r\n";
  // The listing's own order, which is not quite alphabetical: IN comes before IL, and CO follows
  // WI. The printed rows have to match it one by one.
  for (std::string_view state :
       {"AK", "AL", "AR", "AZ", "CA", "DE", "FL", "GA", "HI", "ID", "IA", "IN", "IL",
        "KS", "KY", "LA", "MI", "MN", "MO", "MT", "MS", "NH", "NY", "NJ", "NC", "ND",
        "OR", "OH", "PA", "RI", "SD", "SC", "TX", "TN", "UT", "WA", "WY", "WI", "CO",
        "NV", "NM", "OK", "ME", "VT", "CT", "MA", "MD", "VA", "WV", "NE"}) {
    expected += "        " + std::string(state) + "      |  ";
    // The nine bands run from 160 to 10 meters, so the seventh is 15 meters, where 21450.00
    // belongs.
    for (int band = 1; band <= 9; ++band)
      expected += (state == "AZ" && band == 7 ? "Y/Y" : "   ") + std::string("|  ");
    expected += state == "AZ" ? " Y/Y\r\n" : " n/n\r\n";
  }
  // The one confirmed contact gives 1 under 15 and 1 under Any. The form feed after the totals
  // ends the page.
  expected += "      > Totals <|    0|    0|    0|    0|    0|    0|    1|    0|    0|     1\r\n\f";
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(focused, "listWAS");
}

TEST_F(AwardWindowsTest, WasPrinterThatCannotBeOpened) {
  // The directory does not exist, so the file cannot be created and opening the printer fails.
  printer_.Set((headless_.dir() / "no-such-dir" / "LPT1").string());
  bool shown = false;
  term().Alt('m').Alt('p').Then([&](HeadlessTerminal& t) {
    shown = t.Shows("Open failure of your printer") && t.Shows("Print WAS listing");
  });
  // Enter answers the message and Esc closes the window. The Esc would be left pending if the
  // failure had closed the window too.
  term().Key(key::kEnter).Key(key::kEscape);
  ShowWas();
  EXPECT_TRUE(shown);
}

// --- DXCC ---

TEST_F(AwardWindowsTest, TheDxccScreen) {
  WriteFile("DXCC.DAT", kList);
  Add({.call = "JA1AA", .freq = "14070.00", .qsl = logdata::kQslReceived});
  Add({.call = "OH1AA", .freq = "7010.00"});
  Add({.call = "ZZ9ZZ", .freq = "7010.00"});
  Add({.call = "K1ABC", .freq = "7010.00"});  // unplaced US call: no row
  std::string screen, focused;
  term().Alt('c');
  // Taken in a step of its own before Esc, while the window is still open: after the load the
  // focus must rest on the list.
  Keep(screen).Then([&](HeadlessTerminal&) { focused = FocusedName(); }).Key(key::kEscape);
  ShowDxcc();
  EXPECT_EQ(screen, Screen(kDxccScreen));
  EXPECT_EQ(focused, "listDXCC");
}

TEST_F(AwardWindowsTest, ALetterWritesOnlyTheQthAndTheNextLoadAsksNothing) {
  WriteFile("DXCC.DAT", kList);
  // No Qth is given, so the chosen country can go into that field. The /P after the call must not
  // hide the shared prefix OH0.
  const std::int32_t n =
      Add({.call = "OH0AB/P", .freq = "14070.00", .name = "Pekka", .time = "1234"});
  const std::string before = StoredRecord(n);
  std::string choice, after_first, after_second;
  term().Alt('m');
  Keep(choice).Type("q").Type("b");  // q is no choice: two tones, then B
  Keep(after_first).Key(key::kEscape);
  ShowDxcc();
  const std::string written = StoredRecord(n);
  // The write may touch only the 41 bytes from offset 42 to 82; what lies before and after must
  // equal the record read earlier.
  EXPECT_EQ(written.substr(0, 42), before.substr(0, 42));
  // The length 31 is passed because the text ends in a NUL, which a plain C string would drop. The
  // country is filled with spaces to 30 characters, the NUL follows, and ten spaces complete the
  // 41 bytes.
  EXPECT_EQ(written.substr(42, 41),
            std::string("ALAND ISLANDS                 \0", 31) + std::string(10, ' '));
  EXPECT_EQ(written.substr(83), before.substr(83));
  // Exactly one pair of tones: the wrong letter sounds them, the valid one adds none.
  EXPECT_EQ(platform::ToneLog(), (std::vector<platform::Tone>{{800, 2}, {600, 2}}));

  // No letter is queued this time, so the load has to take the country from what the first one
  // wrote.
  term().Alt('m');
  Keep(after_second).Key(key::kEscape);
  ShowDxcc();
  EXPECT_EQ(StoredRecord(n), written);
  // Both loads must count the contact for Aland Islands on 20 meters, the fifth cell, and neither
  // may leave the panel on the screen.
  for (const std::string* screen : {&after_first, &after_second}) {
    EXPECT_NE(
        screen->find("Aland Islands                \u2502   \u2502   \u2502   \u2502   \u2502Y/n"),
        std::string::npos)
        << *screen;
    EXPECT_EQ(screen->find("Duplicate country prefix"), std::string::npos);
  }
}

// The operator's Qth stays byte for byte: the choice goes into the
// companion as the contact's COUNTRY, and the next load finds it there.
TEST_F(AwardWindowsTest, AChoiceForAQthWithTextGoesIntoTheCompanion) {
  WriteFile("DXCC.DAT", kList);
  // The same contact as in the test before but with a Qth, which is what sends the choice to the
  // companion.
  const std::int32_t n = Add({.call = "OH0AB/P",
                              .freq = "14070.00",
                              .qth = "Mariehamn, Aland",
                              .name = "Pekka",
                              .time = "1234"});
  const std::string before = StoredRecord(n);
  std::string after_first, after_second;
  term().Alt('m');
  Keep(after_first).Type("b").Key(key::kEscape);
  ShowDxcc();
  EXPECT_EQ(StoredRecord(n), before);
  logdata::Companion companion;
  std::string error;
  ASSERT_TRUE(companion.Load(error)) << error;
  logdata::LogRecord stored;
  // Find takes the contact itself along with its number, so the stored bytes are put back into a
  // record. The ones read before the choice will do, as the check above showed them unchanged.
  std::copy(before.begin(), before.end(), stored.begin());
  const logdata::CompanionFields fields = companion.Find(n, stored);
  // One field and no more: the choice must not bring other entries along.
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].name, "COUNTRY");
  EXPECT_EQ(fields[0].value, "ALAND ISLANDS");

  // Again without a letter: the country must come from the companion, as the Qth names none from
  // the list.
  term().Alt('m');
  Keep(after_second).Key(key::kEscape);
  ShowDxcc();
  EXPECT_EQ(StoredRecord(n), before);
  EXPECT_EQ(after_second.find("Duplicate country prefix"), std::string::npos);
  EXPECT_NE(after_second.find(
                "Aland Islands                \u2502   \u2502   \u2502   \u2502   \u2502Y/n"),
            std::string::npos)
      << after_second;
}

TEST_F(AwardWindowsTest, TheChoicePanelAndEscWritesNothing) {
  WriteFile("DXCC.DAT", kList);
  Add({.call = "OH0AB", .freq = "14070.00", .name = "Pekka", .time = "1234"});
  // The whole log file is kept, not just the one record, so a write anywhere in it would be
  // noticed.
  const std::string before = ReadFile("KESTO.DAT");
  std::string choice, after;
  term().Alt('m');
  // The first Esc answers the panel and bypasses the entry, after which the load finishes; the
  // second closes the window.
  Keep(choice).Key(key::kEscape);
  Keep(after).Key(key::kEscape);
  ShowDxcc();
  EXPECT_EQ(choice, Screen(kChoiceScreen));
  EXPECT_EQ(ReadFile("KESTO.DAT"), before);
  // Counted for the country the search found.
  EXPECT_NE(
      after.find("Finland                      \u2502   \u2502   \u2502   \u2502   \u2502Y/n"),
      std::string::npos);
}

TEST_F(AwardWindowsTest, AMissingOrBrokenListClosesTheWindow) {
  bool missing = false, broken = false;
  // Has to run before the list is written, as it needs a directory without DXCC.DAT. In both
  // halves the script ends with the Enter that answers the message, so the window must then close
  // without a further key.
  term().Alt('m').Then(
      [&](HeadlessTerminal& t) { missing = t.Shows("The DXCC.DAT file is missing"); });
  term().Key(key::kEnter);
  ShowDxcc();
  WriteFile("DXCC.DAT", "Finland\nOH<9\n99\n999\n");
  term().Alt('m').Then(
      [&](HeadlessTerminal& t) { broken = t.Shows("line 2: bad prefix item") && t.Shows("DXCC"); });
  term().Key(key::kEnter);
  ShowDxcc();
  EXPECT_TRUE(missing);
  EXPECT_TRUE(broken);
}

TEST_F(AwardWindowsTest, EnterShowsTheSelectedCountrysPrefixes) {
  WriteFile("DXCC.DAT", kList);
  Add({.call = "ZZ9ZZ"});  // an unplaced row first: the rows are not the slots
  bool shown = false, totals_quiet = false;
  // The list starts on its first row, the unplaced call. Four steps down pass Hawaii, Finland and
  // Aland Islands and reach Germany, which is row 5 but country 4; taking the row for the country
  // would show Japan.
  term().Alt('m').Key(key::kDown).Key(key::kDown).Key(key::kDown).Key(key::kDown);
  term().Key(key::kEnter).Then([&](HeadlessTerminal& t) {
    shown = t.Shows("DL(<901002)") && t.Shows("Fed. Rep. Of Germany");
  });
  // The first Enter closes the message. End goes to the totals row, where Enter has no country to
  // show, so the focus must still be on the list and not on a message.
  term().Key(key::kEnter).Key(key::kEnd).Key(key::kEnter).Then([&](HeadlessTerminal&) {
    totals_quiet = FocusedName() == "listDXCC";
  });
  term().Key(key::kEscape);
  ShowDxcc();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(totals_quiet);
}

// Twenty lines of prefixes do not fit one message box: they come in two.
TEST_F(AwardWindowsTest, ALongPrefixMessageIsShownWhole) {
  std::string list = "Many Isles\n";
  // Adding 1000 and dropping the first digit pads the number to three places: 7 becomes 1007 and
  // then Q007. That makes the prefixes equally long, from Q000 to Q199.
  for (int n = 0; n < 200; ++n) list += "Q" + std::to_string(1000 + n).substr(1) + "\n";
  WriteFile("DXCC.DAT", list + "99\n999\n");
  bool first = false, second = false;
  // The log is empty, so the only country is on the first row and Enter needs no move before it.
  term().Alt('m').Key(key::kEnter).Then([&](HeadlessTerminal& t) {
    // The break must fall after Q170 and no later than Q180. Checking that each box lacks the
    // other's prefix shows that nothing is repeated around it.
    first = t.Shows("Q000,Q001") && t.Shows("Q170,") && !t.Shows("Q180");
  });
  term().Key(key::kEnter).Then([&](HeadlessTerminal& t) {
    second = t.Shows("Q180,") && t.Shows("Q199") && !t.Shows("Q170");
  });
  term().Key(key::kEnter).Key(key::kEscape);
  ShowDxcc();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

// The shipped list over an empty log: every country, 56 rows a page.
TEST_F(AwardWindowsTest, ThePrintedListingOfTheShippedList) {
  const std::string list = ReadFile(KESTO_DATA_SOURCE_DIR "/DXCC.DAT");
  WriteFile("DXCC.DAT", list);
  std::string error;
  const auto file = DxccFile::Load("DXCC.DAT", &error);
  ASSERT_TRUE(file) << error;
  // The count is fixed here and again in the loop below, so a change to the number of countries in
  // the shipped list means changing both.
  ASSERT_EQ(file->country_count(), 339);
  term().Alt('m').Alt('p').Key(key::kEscape);
  ShowDxcc();

  const std::string headings =
      "     Country                        160  80  40  30  20  17  15  12  10  Any \r\n" +
      std::string(5, ' ') + std::string(71, '=') + "\r\n";
  std::vector<std::string> rows;
  for (int n = 1; n <= 339; ++n) {
    // Built the way the listing prints it: the name in mixed case, filled or cut to 29 characters,
    // then nine empty band cells and n/n, since the log has no contacts.
    std::string row = logdata::NAMECAS2(file->CountryName(n));
    row.resize(29, ' ');
    for (int band = 1; band <= 9; ++band) row += "|   ";
    rows.push_back(row + "| n/n");
  }
  std::string totals = ">>> DXCC confirmed <<<       ";
  for (int band = 1; band <= 9; ++band) totals += "|  0";
  rows.push_back(totals + "|   0");
  std::string expected = headings;
  // The totals row counts as a row of the page. The 339 countries and the totals make 340 rows, so
  // new pages start at rows 56, 112, 168, 224, 280 and 336, counted from 0; row 0 already has its
  // headings.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && i % 56 == 0) expected += "\f" + headings;
    expected += "      " + rows[i] + "\r\n";
  }
  expected += "\f";
  EXPECT_EQ(Printed(), expected);
  // Six page breaks and the closing form feed.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\f'), 7);
}

TEST_F(AwardWindowsTest, DxccPrinterThatCannotBeOpened) {
  // Needed even though nothing gets printed: without a list the window would close before Print
  // could be pressed.
  WriteFile("DXCC.DAT", kList);
  printer_.Set((headless_.dir() / "no-such-dir" / "LPT1").string());
  bool shown = false;
  term().Alt('m').Alt('p').Then([&](HeadlessTerminal& t) {
    shown = t.Shows("Open failure of your printer") && t.Shows("Print DXCC listing");
  });
  term().Key(key::kEnter).Key(key::kEscape);
  ShowDxcc();
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace kesto::awards
