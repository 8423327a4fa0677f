// The rig client against a scripted daemon on loopback (answers, silence, a
// closed connection, error reports) and against Hamlib's own rigctld with its
// dummy rig.
#include "platform/devices/rigctld_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/rig.h"
#include "platform/devices/spawn.h"
#include "platform/tests/env_guard.h"

namespace kesto::platform {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Ports run from 1 to 65535, so 0 and 65536 are refused, and nothing may follow the digits. A host
// with colons of its own needs brackets, which are removed: "[::1]:65535" gives the host "::1".
TEST(RigEndpointTest, ParsesHostAndPort) {
  struct Case {
    const char* text;
    bool valid;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"localhost:4532", true, "localhost", 4532},
      {"127.0.0.1:1", true, "127.0.0.1", 1},
      {"[::1]:65535", true, "::1", 65535},
      {"rig.example:4532", true, "rig.example", 4532},
      {"localhost", false, "", 0},
      {"localhost:", false, "", 0},
      {":4532", false, "", 0},
      {"localhost:0", false, "", 0},
      {"localhost:65536", false, "", 0},
      {"localhost:45x", false, "", 0},
      {"localhost:-1", false, "", 0},
      {"::1:4532", false, "", 0},
      {"[::1]4532", false, "", 0},
      {"my host:4532", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    auto endpoint = ParseRigEndpoint(c.text);
    ASSERT_EQ(endpoint.has_value(), c.valid) << c.text;
    // A refused text leaves no endpoint to look into.
    if (!c.valid) continue;
    EXPECT_EQ(endpoint->host, c.host) << c.text;
    EXPECT_EQ(endpoint->port, c.port) << c.text;
  }
}

// A daemon on a loopback port whose every connection is served by `serve`
// with the connected socket.
class ScriptedDaemon {
 public:
  // The address names no port, so the system picks a free one and getsockname reads it back. The
  // thread starts last, when listener_ and port_ are already set, and serves one connection at a
  // time.
  explicit ScriptedDaemon(std::function<void(int)> serve) : serve_(std::move(serve)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        int fd = accept(listener_, nullptr, nullptr);
        // The shutdown in the destructor makes accept fail. The flag covers a connection that was
        // accepted just as the daemon was stopping.
        if (fd < 0 || stopping_) {
          if (fd >= 0) close(fd);
          return;
        }
        // Counted before it is served, so a client that has received an answer is already included
        // in connections().
        ++connections_;
        serve_(fd);
        close(fd);
      }
    });
  }
  ~ScriptedDaemon() {
    // The flag is set before accept is woken, and the join comes last. The join also waits for a
    // running serve_ to return, so a client must be gone before its daemon; the tests get this by
    // declaring the client after the daemon.
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  std::function<void(int)> serve_;
  int listener_ = -1;
  int port_ = 0;
  // Written by the destroying thread and read by the serving one, hence atomic.
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// Reads one question line from `fd`; false when the client went away.
bool ReadQuestion(int fd, std::string& line) {
  line.clear();
  char c;
  // One byte at a time, so nothing after the line end is taken and the next call begins at the
  // next question.
  while (recv(fd, &c, 1, 0) == 1) {
    if (c == '\n') return true;
    line += c;
  }
  return false;
}

// MSG_NOSIGNAL turns a client that has hung up into a failed send; without it SIGPIPE would end
// the whole test program.
void Answer(int fd, const std::string& text) { send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

// Answers f and m with the given lines for as long as the client asks.
std::function<void(int)> Answering(std::string frequency, std::string mode) {
  // The texts are captured by copy because the returned function outlives the parameters.
  // Questions other than f and m get no answer.
  return [frequency, mode](int fd) {
    std::string question;
    while (ReadQuestion(fd, question)) {
      if (question == "f") Answer(fd, frequency);
      if (question == "m") Answer(fd, mode);
    }
  };
}

RigctldClient ClientOf(const ScriptedDaemon& daemon) {
  return RigctldClient(RigEndpoint{"127.0.0.1", daemon.port()});
}

TEST(RigctldClientTest, ReadsFrequencyModeAndPassband) {
  struct Case {
    std::string frequency, mode;
    std::int64_t hz;
    const char* name;
    int passband;
  };
  // The frequency is one line and the mode answer two, name and passband. A fraction is accepted,
  // so "7030000.000000" reads as 7030000, and a CR before the line end is not part of the value.
  const Case cases[] = {
      {"14074000\n", "USB\n2400\n", 14074000, "USB", 2400},
      {"7030000.000000\n", "CW\n500\n", 7030000, "CW", 500},
      {"3573000\r\n", "PKTUSB\r\n0\r\n", 3573000, "PKTUSB", 0},
  };
  for (const Case& c : cases) {
    ScriptedDaemon daemon(Answering(c.frequency, c.mode));
    RigctldClient rig = ClientOf(daemon);
    auto reading = rig.Read();
    ASSERT_TRUE(reading.has_value()) << c.frequency;
    EXPECT_EQ(reading->frequency_hz, c.hz);
    EXPECT_EQ(reading->mode, c.name);
    EXPECT_EQ(reading->passband_hz, c.passband);
  }
}

TEST(RigctldClientTest, KeepsOneConnectionForSeveralReadings) {
  ScriptedDaemon daemon(Answering("21025000\n", "CW\n500\n"));
  RigctldClient rig = ClientOf(daemon);
  // Three readings put six questions, all of them over the first connection.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(rig.Read().has_value());
  EXPECT_EQ(daemon.connections(), 1);
}

TEST(RigctldClientTest, ConnectsAgainAfterTheDaemonClosedTheConnection) {
  // Each connection answers one reading and is then closed by the daemon.
  ScriptedDaemon daemon([](int fd) {
    std::string question;
    if (ReadQuestion(fd, question)) Answer(fd, "14074000\n");
    if (ReadQuestion(fd, question)) Answer(fd, "USB\n2400\n");
  });
  RigctldClient rig = ClientOf(daemon);
  ASSERT_TRUE(rig.Read().has_value());
  ASSERT_TRUE(rig.Read().has_value()) << "a stale connection is replaced within one reading";
  EXPECT_EQ(daemon.connections(), 2);
}

TEST(RigctldClientTest, AConnectionDroppedAtOnceIsTriedAgain) {
  // rigctld now and then resets a connection it has just accepted.
  std::atomic<int> served{0};
  // The counter is raised in the daemon's thread. Connection 0 is closed without a word and
  // connection 1 is answered, so a single Read has to use both.
  ScriptedDaemon daemon([&served](int fd) {
    if (served++ == 0) return;  // closed unanswered
    Answering("14074000\n", "USB\n2400\n")(fd);
  });
  RigctldClient rig = ClientOf(daemon);
  auto reading = rig.Read();
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->frequency_hz, 14074000);
  EXPECT_EQ(daemon.connections(), 2);
}

TEST(RigctldClientTest, ErrorReportsAndGarbageAreNoReading) {
  // An error report may stand in place of either answer. The 400 digits come without a line end,
  // so the client has to give up on them without ever seeing one.
  const std::pair<std::string, std::string> cases[] = {
      {"RPRT -11\n", "USB\n2400\n"},
      {"14074000\n", "RPRT -1\n"},
      {"fourteen\n", "USB\n2400\n"},
      {"-5\n", "USB\n2400\n"},
      {"14074000\n", "\n2400\n"},
      {std::string(400, '1'), "USB\n2400\n"},
  };
  for (const auto& [frequency, mode] : cases) {
    ScriptedDaemon daemon(Answering(frequency, mode));
    RigctldClient rig = ClientOf(daemon);
    auto start = Clock::now();
    EXPECT_FALSE(rig.Read().has_value()) << frequency << mode;
    EXPECT_LT(Clock::now() - start, milliseconds(150)) << "a wrong answer is known at once";
  }
}

TEST(RigctldClientTest, ASilentDaemonCostsNoMoreThanTheBudget) {
  ScriptedDaemon daemon([](int fd) {
    std::string question;
    // Reading on without answering keeps the connection open, so the client meets silence and not
    // an end of stream.
    while (ReadQuestion(fd, question)) {
    }
  });
  RigctldClient rig(RigEndpoint{"127.0.0.1", daemon.port()}, milliseconds(200));
  auto start = Clock::now();
  EXPECT_FALSE(rig.Read().has_value());
  auto spent = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  // The lower bound is under the 200 ms budget to leave room for timer slack; the upper one allows
  // for a busy machine.
  EXPECT_GE(spent.count(), 150) << "it waited for the answer";
  EXPECT_LT(spent.count(), 1000) << "and gave up at its budget";
}

TEST(RigctldClientTest, NothingListeningIsNoReading) {
  int port;
  {
    // Its destructor closes the port at the end of this block, which leaves a number where nothing
    // listens.
    ScriptedDaemon gone(Answering("1\n", "USB\n1\n"));
    port = gone.port();
  }
  RigctldClient rig(RigEndpoint{"127.0.0.1", port});
  auto start = Clock::now();
  EXPECT_FALSE(rig.Read().has_value());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST(RigTest, TheEnvironmentChoosesTheRigUnlessOneIsInstalled) {
  // The environment is read once per process, so only the installed rig is
  // checked to win over it here; the setting itself is covered below.
  class FixedRig : public Rig {
   public:
    bool Configured() const override { return true; }
    std::optional<RigReading> Read() override { return RigReading{7030000, "CW", 500}; }
    std::string Describe() const override { return "fixed"; }
  } fixed;
  SetRig(&fixed);
  EXPECT_EQ(GetRig().Read()->frequency_hz, 7030000);
  // The installed rig lives on this test's stack, so it has to be taken out before the test
  // returns.
  SetRig(nullptr);
  EXPECT_NE(GetRig().Describe(), "fixed");
}

// Hamlib's daemon with its dummy rig, set through Hamlib's own client.
class RealRigctld : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FindOnPath("rigctld") || !FindOnPath("rigctl")) {
      GTEST_FAIL() << "rigctld and rigctl (libhamlib-utils) are needed; tools/deps.sh installs them";
    }
    // A port that was free a moment ago.
    {
      ScriptedDaemon probe(Answering("", ""));
      port_ = probe.port();
    }
    std::string port = std::to_string(port_);
    SpawnOptions quiet;
    quiet.quiet_output = true;
    // Model 1 is Hamlib's dummy rig; -T and -t give the address and port to listen on.
    daemon_ = SpawnProgram({"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", port}, quiet);
    ASSERT_GT(daemon_, 0);
    // Ready when it accepts a connection.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    // While nothing listens yet a reading fails quickly, so the pause keeps this loop from
    // spinning. A full reading is asked for, which shows that the rig behind the daemon answers
    // too.
    while (Clock::now() < deadline) {
      RigctldClient probe(RigEndpoint{"127.0.0.1", port_});
      if (probe.Read()) return;
      std::this_thread::sleep_for(milliseconds(20));
    }
    FAIL() << "rigctld did not start on port " << port_;
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, and then daemon_ may still be -1. Passing -1 to kill
    // would signal every process this user may signal.
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      WaitForChild(daemon_);
    }
  }
  void Set(const std::vector<std::string>& words) {
    // Model 2 is Hamlib's network rig, which passes the commands on to the rigctld at the -r
    // address. The words are commands with their arguments in a row: "F 14074000 M USB 2400" sets
    // the frequency, then mode and passband.
    std::vector<std::string> argv = {"rigctl", "-m", "2", "-r", "127.0.0.1:" + std::to_string(port_)};
    argv.insert(argv.end(), words.begin(), words.end());
    SpawnOptions quiet;
    quiet.quiet_output = true;
    // Waiting for the exit means the new values are set before the test reads them. A failure here
    // only returns from Set; the calling test goes on.
    ASSERT_EQ(WaitForChild(SpawnProgram(argv, quiet)), 0);
  }
  int port_ = 0;
  pid_t daemon_ = -1;
};

TEST_F(RealRigctld, ReadsWhatRigctlSet) {
  RigctldClient rig(RigEndpoint{"127.0.0.1", port_});
  Set({"F", "14074000", "M", "USB", "2400"});
  auto reading = rig.Read();
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->frequency_hz, 14074000);
  EXPECT_EQ(reading->mode, "USB");
  EXPECT_EQ(reading->passband_hz, 2400);

  // The same client reads again, so values kept from the first reading would show.
  Set({"F", "7030000", "M", "CW", "500"});
  reading = rig.Read();
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->frequency_hz, 7030000);
  EXPECT_EQ(reading->mode, "CW");
}

TEST_F(RealRigctld, TunesTheRadio) {
  RigctldClient rig(RigEndpoint{"127.0.0.1", port_}, milliseconds(2000));
  ASSERT_TRUE(rig.Tune(21025300, "CW"));
  auto reading = rig.Read();
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->frequency_hz, 21025300);
  EXPECT_EQ(reading->mode, "CW");
  // The CW expected below can only come from the first Tune, as this one names no mode.
  ASSERT_TRUE(rig.Tune(14200000, ""));  // the mode left as it is
  reading = rig.Read();
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->frequency_hz, 14200000);
  EXPECT_EQ(reading->mode, "CW");
  // In a protocol of words parted by blanks, "U SB" would arrive as two arguments.
  EXPECT_FALSE(rig.Tune(14200000, "U SB"));  // never sent: not a mode word
  EXPECT_FALSE(rig.Tune(0, "CW"));
}

// In Hamlib's protocol RPRT 0 reports success and a negative code an error, so an answer alone
// does not mean the rig was tuned.
TEST(RigctldTuneTest, AnErrorReportIsNoTuning) {
  ScriptedDaemon daemon([](int fd) {
    std::string line;
    while (ReadQuestion(fd, line)) Answer(fd, "RPRT -1\n");
  });
  RigctldClient rig(RigEndpoint{"127.0.0.1", daemon.port()});
  EXPECT_FALSE(rig.Tune(14074000, "USB"));
}

}  // namespace
}  // namespace kesto::platform
