#ifndef KESTO_KESTO_WSJTX_TESTS_WSJTX_FIXTURE_H_
#define KESTO_KESTO_WSJTX_TESTS_WSJTX_FIXTURE_H_

// A headless KESTO run with a log and KESTO listening for WSJT-X on a
// loopback port of its own, and a sender of datagrams to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/entry/tests/entry_fixture.h"
#include "kesto/wsjtx/wsjtx_link.h"
#include "platform/terminal/event_sources.h"
#include "wsjtx/tests/datagram_builder.h"
#include "wsjtx/tests/udp_daemon.h"

namespace kesto::wsjtx_log {

class WsjtxFixture : public entry::EntryFixture {
 protected:
  WsjtxFixture() : EntryFixture({2026, 12, 31, 20, 0, 0}) {}
  void SetUp() override {
    EntryFixture::SetUp();
    link_ = std::make_unique<WsjtxLink>(session());
    ASSERT_TRUE(link_->Start(address())) << session().status_notice;
  }
  void TearDown() override {
    link_.reset();
    EntryFixture::TearDown();
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port()); }
  std::uint16_t port() const { return port_; }

  void Send(const std::vector<std::uint8_t>& bytes) { ASSERT_TRUE(sender_.Send(bytes, port())); }
  // Sends and serves the socket at once (outside a form's loop).
  void SendAndServe(const std::vector<std::uint8_t>& bytes) {
    Send(bytes);
    platform::PumpEventSources(200);
  }
  // A script step that sends; the next step sees it handled.
  std::function<void(platform::HeadlessTerminal&)> Sending(std::vector<std::uint8_t> bytes) {
    return [this, bytes](platform::HeadlessTerminal&) { Send(bytes); };
  }

  // Fixed when the test starts: a forked child has another process id.
  const std::uint16_t port_ = wsjtx::testing::TestPort(10);
  std::unique_ptr<WsjtxLink> link_;
  wsjtx::testing::Sender sender_;
};

}  // namespace kesto::wsjtx_log

#endif  // KESTO_KESTO_WSJTX_TESTS_WSJTX_FIXTURE_H_
