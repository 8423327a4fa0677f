// The add form with a radio: the frequency and mode proposed from the rig
// when the form opens and again when the operator enters the frequency box,
// the operator's typing winning over the proposal, a silent rig leaving the
// boxes as without one, and Hamlib's real rigctld with its dummy rig.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kesto/entry/recshow.h"
#include "kesto/entry/tests/entry_fixture.h"
#include "logdata/mode_codes.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/rig.h"
#include "platform/devices/rigctld_client.h"
#include "platform/devices/spawn.h"

namespace kesto::entry {
namespace {

namespace key = platform::key;
namespace f = logdata::field;
using platform::HeadlessTerminal;

// A radio whose reading the test sets; nullopt plays a rig that is off.
class FakeRig : public platform::Rig {
 public:
  bool Configured() const override { return true; }
  std::optional<platform::RigReading> Read() override {
    ++reads;
    return reading;
  }
  std::string Describe() const override { return "localhost:4532"; }
  std::optional<platform::RigReading> reading;
  int reads = 0;
};

class RecShowRigTest : public EntryFixture {
 protected:
  void SetUp() override {
    EntryFixture::SetUp();
    session().rig = &rig_;
  }
  void Show(std::int16_t mode = 0) {
    session().form_state = mode;
    RecShow form(session());
    form.ShowModal();
  }
  // Call, name and QTH typed; Tab on to the frequency box.
  HeadlessTerminal& ToFrequency(const char* call = "dl1abc") {
    term().Type(call).Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab);
    return term();
  }
  // From the frequency box on: every remaining box left as it is, then Yes.
  void LeaveTheRestAndSave() {
    for (int i = 0; i < 7; ++i) term().Key(key::kTab);
    term().Alt('y');
  }
  logdata::LogRecord& Current() { return session().log.current(); }
  FakeRig rig_;
};

TEST_F(RecShowRigTest, ProposesTheRigsFrequencyAndModeAndSavesThem) {
  rig_.reading = platform::RigReading{14074000, "USB", 2400};
  term().Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("14074.00")) << "proposed when the form opens";
    EXPECT_TRUE(t.Shows("USB"));
  });
  ToFrequency();
  LeaveTheRestAndSave();
  Show();
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "14074.00");
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), 31);
  std::string stored = StoredRecord(2);
  EXPECT_EQ(stored.substr(18, 10), std::string("14074.00\0 ", 10));
  EXPECT_EQ(stored.substr(184, 2), std::string("\x1f\x00", 2));
}

TEST_F(RecShowRigTest, EnteringTheFrequencyBoxRefreshesTheProposal) {
  rig_.reading = platform::RigReading{7030000, "CW", 500};
  term().Type("dl1abc").Key(key::kTab).Then([this](HeadlessTerminal&) {
    rig_.reading = platform::RigReading{10116000, "CW", 500};  // the operator tuned
  });
  term().Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("10116.00"));
    EXPECT_FALSE(t.Shows("7030.00"));
  });
  LeaveTheRestAndSave();
  Show();
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "10116.00");
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), 2);
}

TEST_F(RecShowRigTest, TheOperatorsTypingWinsOverTheProposal) {
  rig_.reading = platform::RigReading{14074000, "USB", 2400};
  // Frequency and mode typed over; back into the frequency box again (the
  // proposal is read again there), then on to Done.
  ToFrequency();
  term().Key(key::kEnd);
  for (int i = 0; i < 8; ++i) term().Key(key::kBackspace);
  term().Type("14070.00").Key(key::kTab);
  term().Key(key::kEnd).Key(key::kBackspace).Key(key::kBackspace).Key(key::kBackspace);
  term().Type("cw").Key(key::kTab);
  term().Key(key::kShiftTab).Key(key::kShiftTab);
  term().Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("14070.00")); });
  term().Key(key::kTab).Key(key::kTab);
  for (int i = 0; i < 6; ++i) term().Key(key::kTab);
  term().Alt('y');
  Show();
  EXPECT_GE(rig_.reads, 2);
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "14070.00");
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), 2);
}

TEST_F(RecShowRigTest, TypingIntoAProposedBoxReplacesTheProposalWhole) {
  rig_.reading = platform::RigReading{14074000, "USB", 2400};
  ToFrequency().Type("7030").Key(key::kTab).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("7030.00"));
    EXPECT_FALSE(t.Shows("14074"));
  });
  term().Type("cw");
  for (int i = 0; i < 6; ++i) term().Key(key::kTab);
  term().Alt('y');
  Show();
  EXPECT_EQ(logdata::GetText(Current(), f::Freq), "7030.00");
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), 2);
}

TEST_F(RecShowRigTest, ASilentRigLeavesTheBoxesAndIsNotedOncePerSession) {
  rig_.reading = std::nullopt;
  session().log.current() = logdata::EmptyContact();
  logdata::SetText(session().log.current(), f::Freq, "3573.00");  // carried over
  term().Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("3573.00"));
    EXPECT_TRUE(t.Shows("No answer from the rig at localhost:4532."));
    EXPECT_FALSE(t.Shows("When done, press Alt-D"));
  });
  term().Key(key::kEscape);
  Show();
  term().Then([](HeadlessTerminal& t) {
    EXPECT_FALSE(t.Shows("No answer from the rig"));
    EXPECT_TRUE(t.Shows("When done, press Alt-D"));
  });
  term().Key(key::kEscape);
  Show();
}

TEST_F(RecShowRigTest, DataSubModesAreTheLastDigitalModeOrNothing) {
  rig_.reading = platform::RigReading{14074000, "PKTUSB", 3000};
  // No digital contact yet: the mode box stays empty, the frequency comes.
  term().Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("14074.00")); });
  ToFrequency("ja1abc");
  term().Key(key::kTab).Type("ft8");
  for (int i = 0; i < 6; ++i) term().Key(key::kTab);
  term().Alt('y');
  Show();
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), logdata::kModeFt8);
  // The next contact on PKTUSB is proposed as FT8.
  term().Then([](HeadlessTerminal& t) { EXPECT_TRUE(t.Shows("FT8")); });
  ToFrequency("ja1xyz");
  LeaveTheRestAndSave();
  Show();
  EXPECT_EQ(logdata::GetInt(Current(), f::Mode), logdata::kModeFt8);
}

TEST_F(RecShowRigTest, EditViewAndRecoveryNeverAskTheRig) {
  rig_.reading = platform::RigReading{14074000, "USB", 2400};
  Seed("W1XYZ");
  session().log.ReadRecord(2);
  logdata::SetText(session().log.current(), f::Freq, "7030.00");
  for (std::int16_t mode : {session::form_state::kEdit, session::form_state::kView}) {
    term().Then([](HeadlessTerminal& t) { EXPECT_FALSE(t.Shows("14074.00")); });
    term().Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab);
    term().Key(key::kEscape);
    Show(mode);
  }
  EXPECT_EQ(rig_.reads, 0);
}

// Hamlib's own daemon with its dummy rig, tuned through Hamlib's rigctl.
class RecShowRealRigTest : public RecShowRigTest {
 protected:
  void SetUp() override {
    EntryFixture::SetUp();
    ASSERT_TRUE(platform::FindOnPath("rigctld") && platform::FindOnPath("rigctl"))
        << "libhamlib-utils is needed; tools/deps.sh installs it";
    // Each process uses its own port range so parallel suites do not meet.
    port_ = 20000 + static_cast<int>(getpid() % 20000);
    platform::SpawnOptions quiet;
    quiet.quiet_output = true;
    daemon_ = platform::SpawnProgram(
        {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port_)}, quiet);
    ASSERT_GT(daemon_, 0);
    client_ = std::make_unique<platform::RigctldClient>(platform::RigEndpoint{"127.0.0.1", port_});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!client_->Read()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "rigctld did not start";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    session().rig = client_.get();
  }
  void TearDown() override {
    session().rig = nullptr;
    client_.reset();
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      platform::WaitForChild(daemon_);
    }
    RecShowRigTest::TearDown();
  }
  void Tune(const std::string& hz, const std::string& mode, const std::string& passband) {
    platform::SpawnOptions quiet;
    quiet.quiet_output = true;
    ASSERT_EQ(platform::WaitForChild(platform::SpawnProgram(
                  {"rigctl", "-m", "2", "-r", "127.0.0.1:" + std::to_string(port_), "F", hz, "M",
                   mode, passband},
                  quiet)),
              0);
  }
  int port_ = 0;
  pid_t daemon_ = -1;
  std::unique_ptr<platform::RigctldClient> client_;
};

TEST_F(RecShowRealRigTest, TheFormShowsAndSavesWhatTheRadioIsTunedTo) {
  Tune("21025000", "CW", "500");
  term().Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("21025.00"));
    EXPECT_TRUE(t.Shows("CW"));
  });
  ToFrequency();
  LeaveTheRestAndSave();
  Show();
  std::string stored = StoredRecord(2);
  EXPECT_EQ(stored.substr(18, 10), std::string("21025.00\0 ", 10));
  EXPECT_EQ(stored.substr(184, 2), std::string("\x02\x00", 2));
}

}  // namespace
}  // namespace kesto::entry
