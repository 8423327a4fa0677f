/*
 * Runs the listener on real loopback sockets. Sender puts datagrams on the wire, they wait in the
 * listener's socket, and the test pumps the event sources on its own thread, so that OnReadable
 * decodes them and the handler collects the messages. Two tests also start udp_daemon, WSJT-X's
 * own decoder, and look in its output for the fields that were sent. A listener must be open
 * before anything is sent to it, as UDP keeps nothing for a port nobody holds.
 */
#include "wsjtx/udp_listener.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "wsjtx/tests/datagram_builder.h"
#include "wsjtx/tests/udp_daemon.h"

namespace kesto::wsjtx {
namespace {

using testing::QsoFixture;
using testing::Sender;
using testing::TestPort;
using testing::UdpDaemon;

TEST(WsjtxListenAddressTest, Parsing) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  // Ports 0 and 65536 lie just outside the range, and an IPv6 address without brackets cannot be
  // told from its port, so these are refused.
  const Case cases[] = {
      {"127.0.0.1:2237", true, "127.0.0.1", 2237},
      {"224.0.0.1:2237", true, "224.0.0.1", 2237},
      {"[::1]:2237", true, "::1", 2237},
      {"localhost:1", true, "localhost", 1},
      {"127.0.0.1", false, "", 0},
      {":2237", false, "", 0},
      {"127.0.0.1:0", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1:22x", false, "", 0},
      {"::1:2237", false, "", 0},
      {"[::1]2237", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string why;
    auto a = ParseListenAddress(c.text, &why);
    ASSERT_EQ(a.has_value(), c.ok) << c.text;
    if (a) {
      EXPECT_EQ(a->host, c.host) << c.text;
      EXPECT_EQ(a->port, c.port) << c.text;
    } else {
      EXPECT_FALSE(why.empty()) << c.text;
    }
  }
}

// Serves the listener until `count` messages have arrived or two seconds pass.
void ServeUntil(const UdpListener& listener, long count) {
  // Running out of time does not fail here; the caller's checks do that. Other types are not in
  // the sum below, so a test that sends one and counts it would wait out the two seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (listener.counts().messages + listener.counts().dropped() < count &&
         std::chrono::steady_clock::now() < deadline)
    platform::PumpEventSources(20);
}

TEST(WsjtxListenerTest, BadAddressesAndABusyPortGiveOneLine) {
  UdpListener listener(nullptr);
  EXPECT_FALSE(listener.Open("nowhere"));
  EXPECT_NE(listener.error().find("WSJT-X address"), std::string::npos) << listener.error();
  // The .invalid domain is reserved and does not resolve, so this text passes the parser and fails
  // in the name lookup.
  EXPECT_FALSE(listener.Open("no.such.host.invalid:2237"));
  EXPECT_EQ(listener.error().find('\n'), std::string::npos);
  EXPECT_FALSE(listener.is_open());
  // The port held by another socket.
  UdpListener first(nullptr);
  // Stays open to the end of the test, so that the second bind meets a port in use.
  ASSERT_TRUE(first.Open("127.0.0.1:" + std::to_string(TestPort(0)))) << first.error();
  UdpListener second(nullptr);
  EXPECT_FALSE(second.Open("127.0.0.1:" + std::to_string(TestPort(0))));
  EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
  // Only the first listener is registered: the three failed calls of Open added nothing.
  EXPECT_TRUE(platform::EventSources().size() == 1);
}

TEST(WsjtxListenerTest, DatagramsAreDecodedAndTheRestCounted) {
  std::vector<Decoded> got;
  UdpListener listener([&](const Decoded& d) { got.push_back(d); });
  ASSERT_TRUE(listener.Open("127.0.0.1:" + std::to_string(TestPort(1)))) << listener.error();
  Sender send;
  QsoFixture q;
  ASSERT_TRUE(send.Send(testing::QsoLoggedDatagram(q), listener.port()));
  ASSERT_TRUE(send.Send({1, 2, 3}, listener.port()));
  std::vector<std::uint8_t> cut = testing::QsoLoggedDatagram(q);
  // 40 bytes end inside the call: the header takes 22, the time off 13 and the call's length 4,
  // which leaves one letter of six.
  cut.resize(40);
  ASSERT_TRUE(send.Send(cut, listener.port()));
  ASSERT_TRUE(send.Send(std::vector<std::uint8_t>(kMaxDatagramBytes + 100, 0xad), listener.port()));
  // One message and three dropped datagrams make four.
  ServeUntil(listener, 4);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<QsoLogged>(got[0].message).dx_call, "JA1XYZ");
  EXPECT_EQ(listener.counts().foreign, 1);
  EXPECT_EQ(listener.counts().cut, 1);
  EXPECT_EQ(listener.counts().oversized, 1);
  listener.Close();
  EXPECT_TRUE(platform::EventSources().empty());
}

// The fixtures are checked against WSJT-X's own decoder: each is sent to
// udp_daemon, whose output must show its fields, and then to the listener.
class WsjtxReferenceDecoderTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a machine without udp_daemon
  // fails these tests instead of passing over them.
  void SetUp() override {
    ASSERT_TRUE(UdpDaemon::Installed()) << "udp_daemon is needed (Debian wsjtx; tools/deps.sh)";
  }
  // Outlives the daemon, which is a local of the test body, so the directory of its output file is
  // there until the process has ended.
  test_support::TempDir dir_;
};

TEST_F(WsjtxReferenceDecoderTest, FixturesReadTheSameInUdpDaemonAndHere) {
  const std::uint16_t port = TestPort(2);
  UdpDaemon daemon(port, dir_.path() / "udp_daemon.out");
  ASSERT_TRUE(daemon.running());
  Sender send;
  QsoFixture q;
  q.call = "JA1XYZ";
  q.exchange_sent = "5NN 14";
  q.propagation = "TR";
  // The daemon may not listen yet: the heartbeat is sent until it answers.
  const auto heartbeat = testing::DatagramBuilder(0).U32(3).Utf8("2.6.1").Utf8("r1").bytes();
  ASSERT_TRUE(daemon.Discover([&] { send.Send(heartbeat, port); })) << daemon.Output();
  send.Send(testing::QsoLoggedDatagram(q), port);
  ASSERT_TRUE(daemon.WaitFor("exchange_rcvd")) << daemon.Output();
  const std::string out = daemon.Output();
  for (const char* field :
       {"time_on: QDateTime(2026-12-31 23:58:15.000 UTC Qt::UTC)", "dx_call: \"JA1XYZ\"",
        "grid: \"PM95\"", "freq: 14075523", "mode: \"FT8\"", "rpt_sent: \"-12\"",
        "rpt_rcvd: \"-07\"", "Tx_pwr: \"50\"", "comments: \"tnx\"", "name: \"Taro\"",
        "my_call: \"W1AW\"", "my_grid: \"FN31\"", "exchange_sent: \"5NN 14\"",
        "prop_mode: \"TR\""}) {
    EXPECT_NE(out.find(field), std::string::npos) << field << "\n" << out;
  }
  send.Send(testing::StatusDatagram(7074000, "FT4"), port);
  send.Send(testing::LoggedAdifDatagram(q), port);
  // WaitFor searches the whole output each time, so asking for the later datagram first does no
  // harm.
  EXPECT_TRUE(daemon.WaitFor("<call:6>JA1XYZ")) << daemon.Output();
  EXPECT_TRUE(daemon.WaitFor("7074000")) << daemon.Output();

  // The same bytes here.
  std::vector<Decoded> got;
  UdpListener listener([&](const Decoded& d) { got.push_back(d); });
  // Another port, as the daemon still holds the first one and a unicast port is not shared.
  ASSERT_TRUE(listener.Open("127.0.0.1:" + std::to_string(TestPort(3)))) << listener.error();
  send.Send(testing::QsoLoggedDatagram(q), listener.port());
  send.Send(testing::StatusDatagram(7074000, "FT4"), listener.port());
  send.Send(testing::LoggedAdifDatagram(q), listener.port());
  ServeUntil(listener, 3);
  // The indexes below rely on the datagrams arriving in the order they were sent.
  ASSERT_EQ(got.size(), 3u);
  const auto& qso = std::get<QsoLogged>(got[0].message);
  EXPECT_EQ(qso.dx_call, "JA1XYZ");
  EXPECT_EQ(qso.tx_hz, 14075523u);
  EXPECT_EQ(qso.exchange_sent, "5NN 14");
  EXPECT_EQ(std::get<Status>(got[1].message).dial_hz, 7074000u);
  EXPECT_EQ(std::get<LoggedAdif>(got[2].message).adif, testing::AdifOf(q));
}

// A group shared with another listener: both receive every datagram.
TEST_F(WsjtxReferenceDecoderTest, AMulticastGroupIsSharedWithUdpDaemon) {
  const std::uint16_t port = TestPort(2);
  const char* group = "239.255.90.29";
  UdpDaemon daemon(port, dir_.path() / "udp_daemon.out", group);
  ASSERT_TRUE(daemon.running());
  std::vector<Decoded> got;
  UdpListener listener([&](const Decoded& d) { got.push_back(d); });
  // The daemon already holds this group and port; the bind succeeds because both sockets allow the
  // address to be reused.
  ASSERT_TRUE(listener.Open(std::string(group) + ":" + std::to_string(port))) << listener.error();
  EXPECT_TRUE(listener.multicast());
  EXPECT_GE(listener.joined_interfaces(), 1);
  Sender send;
  const auto heartbeat = testing::DatagramBuilder(0).U32(3).Utf8("2.6.1").Utf8("r1").bytes();
  // A failure here is put down to the machine's multicast routing, not to the listener, so the
  // test is skipped.
  if (!daemon.Discover([&] { send.Send(heartbeat, port, group); })) {
    GTEST_SKIP() << "multicast on the loopback interface does not reach udp_daemon here "
                    "(a route for "
                 << group << " via lo may be needed): " << daemon.Output();
  }
  QsoFixture q;
  q.call = "VK2ABC";
  send.Send(testing::QsoLoggedDatagram(q), port, group);
  EXPECT_TRUE(daemon.WaitFor("dx_call: \"VK2ABC\"")) << daemon.Output();
  // The event sources were not pumped while the daemon was awaited; what came in meanwhile is
  // still in the listener's socket buffer.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Searches instead of counting, as the heartbeats sent by Discover go to this listener's group
  // too and may come first in got.
  auto logged = [&] {
    for (const Decoded& d : got)
      if (auto* m = std::get_if<QsoLogged>(&d.message); m && m->dx_call == "VK2ABC") return true;
    return false;
  };
  while (!logged() && std::chrono::steady_clock::now() < deadline) platform::PumpEventSources(20);
  EXPECT_TRUE(logged());
}

}  // namespace
}  // namespace kesto::wsjtx
