// Contacts from WSJT-X's datagrams logged while KESTO runs: outside any
// form, in an open browse and in the add form with a half-typed contact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kesto/browse/brwscall.h"
#include "kesto/entry/recshow.h"
#include "kesto/wsjtx/tests/wsjtx_fixture.h"
#include "logdata/log_companion.h"
#include "logdata/mode_codes.h"
#include "platform/terminal/input_event.h"
#include "platform/forms/ui.h"

namespace kesto::wsjtx_log {
namespace {

namespace key = platform::key;
namespace f = logdata::field;
using platform::HeadlessTerminal;
using wsjtx::testing::QsoFixture;

std::string TopText(const char* control) {
  return platform::Ui::Get().Top()->Find(control)->text();
}

class WsjtxLoggingTest : public WsjtxFixture {
 protected:
  // The stored contact as the add form would have written it.
  void ExpectJa1xyz(std::int32_t n, const char* freq = "14075.52") {
    const std::string s = StoredRecord(n);
    ASSERT_EQ(s.size(), 200u);
    EXPECT_EQ(s.substr(0, 7), std::string("JA1XYZ\0", 7));
    EXPECT_EQ(s.substr(18, std::string(freq).size() + 1), std::string(freq) + '\0');
    logdata::LogFile& log = session().log;
    const logdata::LogRecord kept = log.current();
    log.ReadRecord(n);
    const logdata::LogRecord& r = log.current();
    EXPECT_EQ(logdata::GetText(r, f::Name), "Taro");
    EXPECT_EQ(logdata::GetText(r, f::Date), "123126");
    EXPECT_EQ(logdata::GetText(r, f::Time), "2358");
    EXPECT_EQ(logdata::GetInt(r, f::Mode), logdata::kModeFt8);
    EXPECT_EQ(logdata::GetInt(r, f::SntRST), -12);
    EXPECT_EQ(logdata::GetInt(r, f::RcvRST), -7);
    EXPECT_EQ(logdata::GetText(r, f::Cmnt), "tnx");
    EXPECT_EQ(logdata::GetByte(r, f::QSL), 0);
    EXPECT_EQ(logdata::GetByte(r, f::DelMark), logdata::kDelMarkNew);
    log.current() = kept;
  }
};

TEST_F(WsjtxLoggingTest, BothMessagesOfOneContactLogItOnce) {
  QsoFixture q;
  SendAndServe(wsjtx::testing::QsoLoggedDatagram(q));
  SendAndServe(wsjtx::testing::LoggedAdifDatagram(q));
  ASSERT_EQ(session().log.RecordCount(), 2);
  ExpectJa1xyz(2);
  EXPECT_EQ(LogIndexEntries(), (std::vector<std::string>{"!TARO=2", "JA1XYZ=2"}));
  EXPECT_EQ(link_->logger().counts().logged, 1);
  EXPECT_EQ(link_->logger().counts().second_message, 1);
  EXPECT_EQ(session().status_notice, "Logged from WSJT-X: JA1XYZ 14075.52 FT8");
  // What the record has no place for is in the companion file, for export.
  logdata::Companion companion;
  std::string error;
  ASSERT_TRUE(companion.Load(error)) << error;
  const std::string stored = StoredRecord(2);
  logdata::LogRecord image{};
  std::copy(stored.begin(), stored.end(), image.begin());
  std::map<std::string, std::string> kept;
  for (const logdata::CompanionField& field : companion.Find(2, image))
    kept[std::string(field.name)] = std::string(field.value);
  EXPECT_EQ(kept["GRIDSQUARE"], "PM95");
  EXPECT_EQ(kept["TX_PWR"], "50");
  EXPECT_EQ(kept["MY_GRIDSQUARE"], "FN31");
  EXPECT_EQ(kept["TIME_ON"], "235815");
  EXPECT_EQ(kept.count("CALL"), 0u);
}

TEST_F(WsjtxLoggingTest, AContactAlreadyInTheLogIsNotAddedAgain) {
  QsoFixture q;
  SendAndServe(wsjtx::testing::LoggedAdifDatagram(q));
  ASSERT_EQ(session().log.RecordCount(), 2);
  // The same contact a minute later, on the same band, from another run of
  // WSJT-X (a restart): already in the log.
  QsoFixture later = q;
  later.day = 31;
  later.minute = 59;
  later.tx_hz = 14074000;
  WsjtxLink other(session());
  other.Start("127.0.0.1:" + std::to_string(wsjtx::testing::TestPort(11)));
  ASSERT_TRUE(sender_.Send(wsjtx::testing::QsoLoggedDatagram(later), wsjtx::testing::TestPort(11)));
  platform::PumpEventSources(200);
  EXPECT_EQ(session().log.RecordCount(), 2);
  EXPECT_EQ(session().status_notice, "Already in the log, not logged again: JA1XYZ 14074.00 FT8");
  // Three minutes on, another band or another mode: new contacts.
  QsoFixture three = q;
  three.minute = 55;
  QsoFixture band = q;
  band.tx_hz = 7074000;
  QsoFixture mode = q;
  mode.mode = "FT4";
  for (const QsoFixture* c : {&three, &band, &mode})
    SendAndServe(wsjtx::testing::QsoLoggedDatagram(*c));
  EXPECT_EQ(session().log.RecordCount(), 5);
  EXPECT_EQ(LogIndexEntries(),
            (std::vector<std::string>{"!TARO=5", "!TARO=4", "!TARO=3", "!TARO=2", "JA1XYZ=5",
                                      "JA1XYZ=4", "JA1XYZ=3", "JA1XYZ=2"}));
}

TEST_F(WsjtxLoggingTest, GarbageAndCutDatagramsWriteNothing) {
  std::mt19937 random(29);
  const std::vector<std::uint8_t> qso = wsjtx::testing::QsoLoggedDatagram(QsoFixture{});
  const std::vector<std::uint8_t> adif = wsjtx::testing::LoggedAdifDatagram(QsoFixture{});
  for (int i = 0; i < 1000; ++i) {
    std::vector<std::uint8_t> bytes;
    switch (i % 4) {
      case 0:  // noise
        bytes.resize(random() % 600);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        break;
      case 1:  // a QSO cut before its time on is whole (116 bytes)
        bytes.assign(qso.begin(), qso.begin() + random() % 116);
        break;
      case 2:  // a Logged ADIF cut inside its text
        bytes.assign(adif.begin(), adif.begin() + 20 + random() % (adif.size() - 21));
        break;
      default:  // the header right, the rest noise
        bytes.assign(qso.begin(), qso.begin() + 12);
        for (int k = 0; k < 80; ++k) bytes.push_back(static_cast<std::uint8_t>(random()));
        break;
    }
    Send(bytes);
    if (i % 50 == 49) platform::PumpEventSources(0);
  }
  while (platform::PumpEventSources(100) > 0) {
  }
  EXPECT_EQ(session().log.RecordCount(), 1);
  EXPECT_EQ(LogIndexEntries(), std::vector<std::string>{});
  const wsjtx::ListenerCounts& c = link_->listener().counts();
  EXPECT_EQ(c.datagrams, 1000);
  EXPECT_EQ(c.dropped() + c.other_types + c.messages, 1000);
  EXPECT_GE(c.cut, 500);
  // Whatever decoded is no contact to log.
  EXPECT_EQ(link_->logger().counts().logged, 0);
}

// The add form holds a contact being typed: the one from WSJT-X is logged
// beside it, and the operator's boxes and record go on as typed.
TEST_F(WsjtxLoggingTest, TheAddFormsHalfTypedContactIsLeftAlone) {
  std::vector<std::string> boxes_before, boxes_after;
  auto note = [](std::vector<std::string>& into) {
    return [&into](HeadlessTerminal&) {
      for (const char* b : {"Callsign", "UserName", "Qth", "QSODate", "QSOTime", "QSOFreq"})
        into.push_back(TopText(b));
    };
  };
  term().Type("k1abc").Key(key::kTab).Type("bob").Key(key::kTab).Type("boston");
  term().Then(note(boxes_before));
  term().Then(Sending(wsjtx::testing::QsoLoggedDatagram(QsoFixture{})));
  term().Then(note(boxes_after)).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("Logged from WSJT-X: JA1XYZ 14075.52 FT8"));
  });
  term().Key(key::kTab).Key(key::kTab).Key(key::kTab).Type("7030").Key(key::kTab);
  term().Type("cw").Key(key::kTab).Alt('d').Alt('y');
  session().form_state = session::form_state::kAdd;
  entry::RecShow form(session());
  form.ShowModal();

  EXPECT_EQ(boxes_after, boxes_before);
  EXPECT_EQ(boxes_before[0], "K1ABC");
  ASSERT_EQ(session().log.RecordCount(), 3);
  ExpectJa1xyz(2);
  session().log.ReadRecord(3);
  const logdata::LogRecord& r = session().log.current();
  EXPECT_EQ(logdata::GetText(r, f::Call), "K1ABC");
  EXPECT_EQ(logdata::GetText(r, f::Name), "Bob");
  EXPECT_EQ(logdata::GetText(r, f::Qth), "Boston");
  EXPECT_EQ(logdata::GetText(r, f::Freq), "7030.00");
  EXPECT_EQ(logdata::GetInt(r, f::Mode), 2);
  EXPECT_EQ(logdata::GetText(r, f::Date), "010127");  // 20:00 EST is 01:00 UTC
  EXPECT_EQ(logdata::GetText(r, f::Time), "0100");
  EXPECT_EQ(LogIndexEntries(),
            (std::vector<std::string>{"!BOB=3", "!TARO=2", "#BOSTON=3", "JA1XYZ=2", "K1ABC=3"}));
  // The status row belongs to whatever is under the form again.
  EXPECT_FALSE(session().status_row);
}

// Between the calls of the window and beyond its last one.
TEST_F(WsjtxLoggingTest, AnOpenBrowseShowsTheContactWhenItDrawsAgain) {
  Seed("DL1ABC", "Hans");
  Seed("W2XYZ", "Ann");
  QsoFixture last;
  last.call = "ZS6XYZ";
  term().Key(key::kDown);
  term().Then(Sending(wsjtx::testing::QsoLoggedDatagram(QsoFixture{})));
  term().Then(Sending(wsjtx::testing::QsoLoggedDatagram(last)));
  term().Key(key::kHome).Then([](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("DL1ABC"));
    EXPECT_TRUE(t.Shows("JA1XYZ"));
    EXPECT_TRUE(t.Shows("W2XYZ"));
    EXPECT_TRUE(t.Shows("ZS6XYZ"));
  });
  term().Key(key::kEscape);
  browse::BrwsCall browse(session());
  browse.ShowModal();
  ASSERT_EQ(session().log.RecordCount(), 5);
  ExpectJa1xyz(4);
  EXPECT_EQ(LogIndexEntries(),
            (std::vector<std::string>{"!ANN=3", "!HANS=2", "!TARO=5", "!TARO=4", "DL1ABC=2",
                                      "JA1XYZ=4", "W2XYZ=3", "ZS6XYZ=5"}));
}

// A view stepping through the index goes on where it stood.
TEST_F(WsjtxLoggingTest, TheIndexCursorIsPutBack) {
  Seed("K1ABC");
  Seed("K1ABC");
  ASSERT_EQ(index::IdxFind("K1ABC", index::kKestoIdxSlot), 3);
  SendAndServe(wsjtx::testing::QsoLoggedDatagram(QsoFixture{}));
  EXPECT_EQ(index::IdxNext(index::kKestoIdxSlot), 2);
  EXPECT_EQ(session().log.RecordCount(), 4);
}

// A full disk (a file size limit short of the record): the contact is not
// logged, the bottom line says why, KESTO goes on and the log is as before.
TEST_F(WsjtxLoggingTest, AFailedWriteIsSaidAndLeavesTheLogAsItWas) {
  Seed("K1ABC", "Ann");
  auto read_all = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string log_before = read_all("KESTO.DAT");
  const std::string index_before = read_all("KESTO.IDX");
  auto on_a_full_disk = [&] {
    const bool sent = sender_.Send(wsjtx::testing::QsoLoggedDatagram(QsoFixture{}), port());
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = log_before.size() + 100;
    limit.rlim_max = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    platform::PumpEventSources(200);
    const bool said = session().status_notice.rfind("Not logged from WSJT-X: ", 0) == 0;
    std::fprintf(stderr, "%s\n", session().status_notice.c_str());
    _exit(sent && said && link_->logger().counts().logged == 0 ? 0 : 1);
  };
  EXPECT_EXIT(on_a_full_disk(), ::testing::ExitedWithCode(0), "Not logged from WSJT-X: ");
  EXPECT_EQ(read_all("KESTO.DAT"), log_before);
  EXPECT_EQ(read_all("KESTO.IDX"), index_before);
}

// While maintenance has the log's files closed, a contact waits for them.
TEST_F(WsjtxLoggingTest, AContactWaitsWhileTheLogIsClosed) {
  session().log.Close();
  SendAndServe(wsjtx::testing::QsoLoggedDatagram(QsoFixture{}));
  EXPECT_EQ(link_->logger().counts().waited, 1);
  session().log.Open(logdata::kLogFileName);
  EXPECT_EQ(session().log.RecordCount(), 1);
  // Any message after that (a heartbeat) logs it.
  SendAndServe(wsjtx::testing::DatagramBuilder(0).U32(3).Utf8("2.6.1").Utf8("r").bytes());
  ASSERT_EQ(session().log.RecordCount(), 2);
  ExpectJa1xyz(2);
  EXPECT_EQ(session().status_notice, "Logged from WSJT-X: JA1XYZ 14075.52 FT8");
}

// Without a rig, the add form proposes WSJT-X's dial frequency and mode;
// what the operator typed stays.
TEST_F(WsjtxLoggingTest, StatusGivesTheAddFormTheRadio) {
  SendAndServe(wsjtx::testing::StatusDatagram(14074000, "FT8"));
  ASSERT_TRUE(session().reported_radio);
  std::vector<std::string> seen;
  term().Then([&](HeadlessTerminal&) {
    seen.push_back(TopText("QSOFreq"));
    seen.push_back(TopText("QSOMode"));
  });
  term().Type("k1abc").Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab).Key(key::kTab);
  // In the frequency box: a new reading is proposed when the box is entered
  // again, unless typed over.
  term().Key(key::kEnd);
  for (int i = 0; i < 10; ++i) term().Key(key::kBackspace);
  term().Type("21074").Key(key::kTab);
  term().Then(Sending(wsjtx::testing::StatusDatagram(7074000, "FT4")));
  term().Key(key::kShiftTab).Then([&](HeadlessTerminal&) {
    seen.push_back(TopText("QSOFreq"));
    seen.push_back(TopText("QSOMode"));
  });
  term().Key(key::kEscape).Alt('y');  // discard the contact
  session().form_state = session::form_state::kAdd;
  entry::RecShow form(session());
  form.ShowModal();
  EXPECT_EQ(seen, (std::vector<std::string>{"14074.00", "FT8", "21074.00", "FT4"}));
  // WSJT-X closing takes its report away.
  SendAndServe(wsjtx::testing::DatagramBuilder(6).bytes());
  EXPECT_FALSE(session().reported_radio);
}

}  // namespace
}  // namespace kesto::wsjtx_log
