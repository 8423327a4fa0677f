// The whole setup program on the forms layer, in fresh directories, typed
// through the headless terminal as an operator would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "index/idx.h"
#include "logdata/control_record.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/input_event.h"
#include "vandrell/forms_setup_ui.h"
#include "vandrell/time_zone.h"
#include "tests/support/process_time_zone.h"
#include "vandrell/setup_flow.h"

namespace kesto::vandrell {
namespace {

using platform::kAlt;
using platform::key::kEnter;
using platform::key::kTab;

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name is built from the session's directory but lies beside it, so this extra directory
    // never shows up among the files of the run.
    reference_dir_ = session_.dir().string() + "-delivered";
    std::filesystem::create_directory(reference_dir_);
    setenv("KESTO_DATA_DIR", reference_dir_.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process; left set, the variable would lead later tests
    // to a directory that no longer exists.
    unsetenv("KESTO_DATA_DIR");
    std::filesystem::remove_all(reference_dir_);
  }

  logdata::LogRecord ControlRecord() const {
    std::ifstream in("KESTO.DAT", std::ios::binary);
    // Starts zeroed, so a missing or short file gives zero bytes instead of leftovers.
    logdata::LogRecord record{};
    in.read(reinterpret_cast<char*>(record.data()), record.size());
    return record;
  }
  std::vector<std::string> CallKeys() const {
    index::IdxOpen("KESTO.IDX", 1, 4);
    std::vector<std::string> keys;
    // Walks the index in key order until -1; a call logged twice comes out twice. The 4 names the
    // same open index in all of these calls.
    for (auto r = index::IdxFirst(4); r != -1; r = index::IdxNext(4))
      keys.push_back(index::IdxCurrentKey(4));
    index::IdxClose(4);
    return keys;
  }

  // The time zone cases rely on this date: 7 March comes before the last Sunday of March, when the
  // CET rule below starts summer time.
  platform::HeadlessSession session_{{1996, 3, 7, 14, 5, 0}};
  platform::HeadlessTerminal& term() { return session_.terminal(); }
  std::string reference_dir_;
};

TEST_F(FirstRunTest, EmptyDirectoryTypedThrough) {
  term().Type("w1aw").Key(kTab);
  term().Type("+1").Key(kEnter).Key(kEnter);  // refused, OK
  // The stored field has three characters, so of the typed -10.5 only -10 is kept.
  term().Type("-10.5").Key(kEnter);
  term().Then(
      [](platform::HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Printer Type Selection")); });
  term().Key('h', kAlt);
  term().Then(
      [](platform::HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Thanks for using KESTO.")); });
  term().Key(kEnter);
  FormsSetupUi ui;
  EXPECT_EQ(RunSetup(ui), SetupEnd::kStored);
  // A step left over would mean that the flow ended before reaching a screen the script expected.
  EXPECT_EQ(term().pending_steps(), 0u);

  const logdata::LogRecord control = ControlRecord();
  EXPECT_EQ(logdata::UserCallText(control), "W1AW  ");
  EXPECT_EQ(logdata::TimeZoneText(control), "-10");
  EXPECT_EQ(logdata::GetByte(control, logdata::control::PrinterType), 2);
  EXPECT_EQ(logdata::GetByte(control, logdata::control::SetupMark), '1');
  // Three records of 200 bytes. The control record has no call key, which leaves the two keys
  // counted next.
  EXPECT_EQ(std::filesystem::file_size("KESTO.DAT"), 600u);
  EXPECT_EQ(CallKeys().size(), 2u);
}

// The time-zone question proposes the system's own offset, selected: Enter
// takes it, typing replaces it.
TEST_F(FirstRunTest, TheTimeZoneQuestionProposesTheSystemsOffset) {
  struct Case {
    const char* tz;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"EST5", "", "5  "},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "", "-1 "},  // 7 March: winter time
      {"IST-5:30", "", "-6 "},                     // -5.5 does not fit the field
      {"EST5", "7", "7  "},
  };
  test_support::ProcessTimeZone zone;
  for (const Case& c : cases) {
    // Without this the next round would find a finished setup and ask whether to change the call,
    // and the typed script would no longer fit.
    std::filesystem::remove("KESTO.DAT");
    zone.Set(c.tz);
    // An empty typed text sends no keys, so Enter takes the proposal as it stands.
    term().Type("w1aw").Key(kTab).Type(c.typed).Key(kEnter).Key('h', kAlt).Key(kEnter);
    FormsSetupUi ui;
    ASSERT_EQ(RunSetup(ui), SetupEnd::kStored) << c.tz;
    EXPECT_EQ(logdata::TimeZoneText(ControlRecord()), c.stored) << c.tz;
  }
}

TEST(ProposedTimeZoneTest, TheOffsetAsATextTheQuestionTakes) {
  EXPECT_EQ(ProposedTimeZone(5), "5");
  EXPECT_EQ(ProposedTimeZone(-1), "-1");
  EXPECT_EQ(ProposedTimeZone(0), "0");
  EXPECT_EQ(ProposedTimeZone(3.5), "3.5");
  // -5.5 needs four characters and the field holds three, so it is rounded to -6, while 3.5 fits
  // unchanged.
  EXPECT_EQ(ProposedTimeZone(-5.5), "-6");
  EXPECT_EQ(ProposedTimeZone(-12), "-12");
  // Each proposal must also pass the check applied to typed answers, or Enter on the proposed text
  // would be refused.
  for (double hours : {5.0, -1.0, 3.5, -5.5, 12.0, -12.0, -9.5})
    EXPECT_TRUE(AcceptTimeZone(ProposedTimeZone(hours)).has_value()) << hours;
}

TEST_F(FirstRunTest, SecondRunOnNoKeepsCallAndTimeZoneAndAsksThePrinter) {
  // Alt+E stores printer type 0, so the 1 expected at the end can only come from the second run.
  term().Type("dl1abc").Key(kTab).Type("1").Key(kEnter).Key('e', kAlt).Key(kEnter);
  FormsSetupUi ui;
  ASSERT_EQ(RunSetup(ui), SetupEnd::kStored);

  term().Then([](platform::HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("DL1ABC, do you want to change your call sign?"));
  });
  term().Key(kEnter);  // No is the default button
  term().Then(
      [](platform::HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("Printer Type Selection")); });
  term().Key('i', kAlt).Key(kEnter);
  ASSERT_EQ(RunSetup(ui), SetupEnd::kStored);
  EXPECT_EQ(term().pending_steps(), 0u);
  const logdata::LogRecord control = ControlRecord();
  EXPECT_EQ(logdata::UserCallText(control), "DL1ABC");
  EXPECT_EQ(logdata::TimeZoneText(control), "1  ");
  EXPECT_EQ(logdata::GetByte(control, logdata::control::PrinterType), 1);
}

TEST_F(FirstRunTest, OldLogIsConvertedBeforeTheCallIsAsked) {
  {
    std::ofstream out("KESTO.DAT", std::ios::binary);
    for (const char* call : {"K1ABC", "N0XYZ", "K1ABC"}) {
      std::string record(200, ' ');
      // Replaces one character more than the call has, so that its closing NUL goes in and the
      // rest of the 200 bytes stays blank.
      record.replace(0, std::string(call).size() + 1, std::string(call) + '\0');
      out << record;
    }
    // Creates an empty index; the temporary stream is closed at the end of the statement, before
    // setup runs.
    std::ofstream("KESTO.IDX", std::ios::binary);
  }
  term().Type("w1aw").Key(kTab).Type("0").Key(kEnter).Key('e', kAlt).Key(kEnter);
  FormsSetupUi ui;
  EXPECT_EQ(RunSetup(ui), SetupEnd::kStored);
  // Three old records and the new control record: 4 times 200 bytes.
  EXPECT_EQ(std::filesystem::file_size("KESTO.DAT"), 800u);
  EXPECT_EQ(CallKeys(), (std::vector<std::string>{"K1ABC", "K1ABC", "N0XYZ"}));
}

}  // namespace
}  // namespace kesto::vandrell
