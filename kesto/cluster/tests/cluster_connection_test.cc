// The cluster link against a stand-in cluster on loopback (a small script):
// the login prompt answered with the station's call or the login setting,
// telnet options refused, spot lines of DX Spider, AR-Cluster, CC Cluster and
// RBN taken among announcements, WWV, WCY, option bytes, a 2 KB line and
// binary garbage; the link tried again after the stand-in drops it; 10,000
// lines of garbage; and a spot taken into the add form tunes a real rigctld.
#include "kesto/cluster/cluster_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "kesto/cluster/cluster_window.h"
#include "kesto/cluster/tests/cluster_fixture.h"
#include "platform/terminal/event_sources.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/rig.h"
#include "platform/devices/rigctld_client.h"
#include "platform/devices/spawn.h"
#include "platform/forms/ui.h"

extern char** environ;

namespace kesto::cluster {
namespace {

using Clock = std::chrono::steady_clock;
using platform::HeadlessTerminal;
namespace key = platform::key;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Serves the event sources until `done` or 15 s have passed; true when done.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    platform::PumpEventSources(50);
  }
  return true;
}

// The stand-in cluster script, started in the current directory.
class StandIn {
 public:
  StandIn(const char* script, int sessions) {
    platform::SpawnOptions quiet;
    quiet.quiet_output = true;
    pid_ = platform::SpawnProgram(
        {"python3", KESTO_CLUSTER_STAND_IN, "port", "received", script, std::to_string(sessions)},
        quiet);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists("port") && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    port_ = std::atoi(ReadWhole("port").c_str());
  }
  ~StandIn() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      platform::WaitForChild(pid_);
    }
  }
  int port() const { return port_; }
  std::string Endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
  static std::string Received() { return ReadWhole("received"); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class ClusterConnectionTest : public ClusterFixture {};

TEST_F(ClusterConnectionTest, LogsInTakesTheSpotsAndConnectsAgain) {
  StandIn stand_in("replay", 2);
  ASSERT_GT(stand_in.port(), 0);
  cluster_env_.Set(stand_in.Endpoint());
  ClusterFeed feed(session());
  ClusterConnection* link = feed.connection();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(feed.StatusText(), "connecting to " + stand_in.Endpoint());

  ASSERT_TRUE(PumpUntil([&] { return feed.spots().size() >= 4; })) << feed.StatusText();
  std::vector<std::string> calls;
  for (const Spot& spot : feed.spots()) calls.push_back(spot.call);
  EXPECT_EQ(calls, (std::vector<std::string>{"W1ABC/KH6", "DL/W1ABC", "DL2XX", "JA1BBB"}));
  EXPECT_EQ(feed.spots()[0].spotter, "DK8NE-#");
  EXPECT_EQ(feed.spots()[0].comment, "CW    14 dB  25 WPM  CQ");
  EXPECT_EQ(feed.spots()[2].locator, "FM03");  // the option bytes inside it are gone
  EXPECT_DOUBLE_EQ(feed.spots()[2].khz, 21020.0);

  // Dropped: the first pause is a second, then the stand-in's second session.
  ASSERT_TRUE(PumpUntil([&] { return link->state() == ClusterConnection::State::kWaiting; }));
  EXPECT_EQ(feed.StatusText().rfind("lost: closed by the cluster, again in ", 0), 0u)
      << feed.StatusText();
  const auto lost_at = Clock::now();
  ASSERT_TRUE(PumpUntil([&] { return feed.spots().size() >= 8; })) << feed.StatusText();
  EXPECT_GE(Clock::now() - lost_at, std::chrono::milliseconds(900));
  EXPECT_EQ(link->attempts(), 2);
  ASSERT_TRUE(PumpUntil([&] { return link->state() == ClusterConnection::State::kWaiting; }));
  EXPECT_EQ(link->pause(), std::chrono::seconds(4));  // 1 s, 2 s, then 4 s next

  const std::string received = StandIn::Received();
  // Each session: the refusals of DO NAWS and WILL ECHO, the call, then the
  // refusal of WILL SGA sent in mid-line.
  const std::string session_bytes = "\xFF\xFC\x1F\xFF\xFE\x01W1AW\r\n\xFF\xFE\x03\n--\n";
  EXPECT_EQ(received, session_bytes + session_bytes);
}

TEST_F(ClusterConnectionTest, SurvivesTenThousandLinesOfGarbage) {
  StandIn stand_in("garbage", 1);
  ASSERT_GT(stand_in.port(), 0);
  cluster_env_.Set(stand_in.Endpoint());
  login_env_.Set("N0CALL-2\r\nsh/dx");  // only the first word, never a second line
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  ClusterFeed feed(session());
  ClusterConnection* link = feed.connection();
  ASSERT_TRUE(PumpUntil([&] { return link->state() == ClusterConnection::State::kWaiting; }));
  EXPECT_GE(link->lines(), 10002);  // the greeting, the garbage, the spot
  ASSERT_EQ(feed.spots().size(), 1u);
  EXPECT_EQ(feed.spots()[0].call, "JA1BBB");
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);  // kB
  EXPECT_EQ(StandIn::Received().substr(6, 10), "N0CALL-2\r\n");
}

TEST_F(ClusterConnectionTest, TheWindowListsSpotsAsTheyArrive) {
  StandIn stand_in("replay", 1);
  cluster_env_.Set(stand_in.Endpoint());
  ClusterFeed feed(session());
  ClusterWindow window(session(), feed);
  term().Then([&](HeadlessTerminal&) {
    ASSERT_TRUE(PumpUntil([&] { return feed.spots().size() >= 4; }));
    EXPECT_EQ(window.shown_count(), 4);
    EXPECT_EQ(window.shown(0).call, "W1ABC/KH6");
  });
  // The next step is drawn with the spots and the state of the link.
  term().Key(key::kHome).Then([&](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("W1ABC/KH6"));
    EXPECT_TRUE(t.Shows(feed.StatusText().substr(0, 20))) << feed.StatusText();
  });
  // Dropped with no spot after it: the status row follows within a second.
  term().Then([&](HeadlessTerminal&) {
    ASSERT_TRUE(PumpUntil(
        [&] { return feed.connection()->state() == ClusterConnection::State::kWaiting; }));
  });
  term().Advance(1000).Then([&](HeadlessTerminal& t) {
    EXPECT_TRUE(t.Shows("lost: closed by the cluster, again in")) << t.ScreenText();
  });
  term().Key(key::kEscape);
  window.ShowModal();
  EXPECT_NE(feed.connection(), nullptr);  // closing the window keeps the link
}

TEST(LoginCallTest, KeepsOnePrintableWord) {
  EXPECT_EQ(LoginCall(" W1AW "), "W1AW");
  EXPECT_EQ(LoginCall("N0CALL\r\nbye"), "N0CALL");
  EXPECT_EQ(LoginCall(std::string(40, 'A')), std::string(20, 'A'));
  EXPECT_EQ(LoginCall("\x01\x7F "), "");
}

// Hamlib's daemon with its dummy rig.
class ClusterRigTest : public ClusterFixture {
 protected:
  void SetUp() override {
    ClusterFixture::SetUp();
    if (!platform::FindOnPath("rigctld") || !platform::FindOnPath("rigctl")) {
      GTEST_FAIL()
          << "rigctld and rigctl (libhamlib-utils) are needed; tools/deps.sh installs them";
    }
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    close(probe);
    platform::SpawnOptions quiet;
    quiet.quiet_output = true;
    daemon_ = platform::SpawnProgram(
        {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port_)}, quiet);
    ASSERT_GT(daemon_, 0);
    rig_ = std::make_unique<platform::RigctldClient>(platform::RigEndpoint{"127.0.0.1", port_},
                                                     std::chrono::milliseconds(2000));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline && !rig_->Read()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    session().rig = rig_.get();
  }
  void TearDown() override {
    session().rig = nullptr;
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      platform::WaitForChild(daemon_);
    }
  }
  // What `rigctl QUESTION` prints, its first line.
  std::string Ask(const char* question) {
    const std::string out = "rigctl.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string where = "127.0.0.1:" + std::to_string(port_);
    std::vector<std::string> words = {"rigctl", "-m", "2", "-r", where, question};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawnp(&pid, "rigctl", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(platform::WaitForChild(pid), 0);
    std::string text = ReadWhole(out);
    return text.substr(0, text.find('\n'));
  }
  int port_ = 0;
  pid_t daemon_ = -1;
  std::unique_ptr<platform::RigctldClient> rig_;
};

TEST_F(ClusterRigTest, EnterTunesTheRadioToTheSpot) {
  ClusterFeed feed(session());
  feed.AddSpot(MakeSpot("JA1AAA", 14025.3));
  feed.AddSpot(MakeSpot("DL1AAA", 7155.5));
  ClusterWindow window(session(), feed);
  term().Key(key::kDown).Key(key::kEnter).Then([&](HeadlessTerminal&) {
    ASSERT_EQ(test_support::TopName(), "RecShow");
    EXPECT_EQ(platform::Ui::Get().Top()->Find("QSOFreq")->text(), "14025.30");
    EXPECT_EQ(platform::Ui::Get().Top()->Find("QSOMode")->text(), "CW");  // read back
  });
  term().Key(key::kEscape).Alt('y').Then([&](HeadlessTerminal&) {
    EXPECT_EQ(Ask("f"), "14025300");
    EXPECT_EQ(Ask("m"), "CW");
  });
  // A phone spot below 10 MHz: lower sideband.
  term().Key(key::kUp).Key(key::kEnter).Key(key::kEscape).Alt('y').Then([&](HeadlessTerminal&) {
    EXPECT_EQ(Ask("f"), "7155500");
    EXPECT_EQ(Ask("m"), "LSB");
  });
  term().Key(key::kEscape);
  window.ShowModal();
}

}  // namespace
}  // namespace kesto::cluster
