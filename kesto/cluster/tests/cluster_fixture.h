#ifndef KESTO_KESTO_CLUSTER_TESTS_CLUSTER_FIXTURE_H_
#define KESTO_KESTO_CLUSTER_TESTS_CLUSTER_FIXTURE_H_

// A log of a headless session with a hand-made DXCC.DAT and a few contacts,
// for the cluster window, its marks and the add form's note:
//
//   JA1AAA  14025 kHz CW   Japan, 20 m, CW
//   DL1AAA   7100 kHz USB  Germany, 40 m, voice
//   W1ABC   14030 kHz CW   United States, 20 m, CW
//   DL9DEL  14010 kHz CW   Germany in CW, but marked deleted: never counts

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kesto/cluster/cluster_feed.h"
#include "kesto/entry/contact_keys.h"
#include "logdata/log_record.h"
#include "logdata/mode_codes.h"
#include "platform/tests/env_guard.h"
#include "tests/support/headless_kesto.h"

namespace kesto::cluster {

class ClusterFixture : public ::testing::Test {
 protected:
  ClusterFixture() : headless_({1996, 1, 1, 12, 0, 0}) {
    cluster_env_.Unset();
    login_env_.Unset();
  }

  void SetUp() override {
    headless_.OpenNewLog("W1AW", 5);
    std::ofstream("DXCC.DAT") << "Japan\nJA\n7J\n99\n"
                                 "Germany\nDL\nDA\n99\n"
                                 "United States\nK\nW\nN\n99\n"
                                 "Hawaii\nKH6\n99\n"
                                 "999\n";
    Seed("JA1AAA", "14025.00", "CW");
    Seed("DL1AAA", "7100.00", "USB");
    Seed("W1ABC", "14030.00", "CW");
    Seed("DL9DEL", "14010.00", "CW", logdata::kDelMarkDeleted);
  }

  // Appends a contact with its keys, as the add form would.
  void Seed(const std::string& call, const std::string& freq, const std::string& mode,
            std::uint8_t del_mark = 0) {
    logdata::LogFile& log = session().log;
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), logdata::field::Call, call);
    logdata::SetText(log.current(), logdata::field::Freq, freq);
    logdata::SetInt(log.current(), logdata::field::Mode, logdata::ModeCode(mode));
    logdata::SetText(log.current(), logdata::field::Date, "121595");
    logdata::SetText(log.current(), logdata::field::Time, "1200");
    logdata::SetByte(log.current(), logdata::field::DelMark, del_mark);
    std::int32_t n = log.AppendRecord();
    entry::AddContactKeys(session(), log.current(), n);
  }

  static Spot MakeSpot(const char* call, double khz, const char* comment = "cq",
                       const char* time = "1200", const char* spotter = "G4ABC") {
    Spot spot;
    spot.call = call;
    spot.khz = khz;
    spot.comment = comment;
    spot.time = time;
    spot.spotter = spotter;
    return spot;
  }

  session::Session& session() { return headless_.session(); }
  platform::HeadlessTerminal& term() { return headless_.terminal(); }

  platform::testing::EnvGuard cluster_env_{"KESTO_CLUSTER"};
  platform::testing::EnvGuard login_env_{"KESTO_CLUSTER_LOGIN"};
  test_support::HeadlessKesto headless_;
};

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_TESTS_CLUSTER_FIXTURE_H_
