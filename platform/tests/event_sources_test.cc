/*
 * Checks how event sources are served by PumpEventSources, by WaitForInputOrSources and by the
 * headless terminal's Wait. PairSource stands in for a real source: a test sends into one end of
 * its socket pair, and serving the source reads the other end into a string.
 */
#include "platform/terminal/event_sources.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/devices/clock.h"
#include "platform/terminal/headless_terminal.h"

namespace kesto::platform {
namespace {

// A source over one end of a socket pair that records what it reads.
class PairSource : public EventSource {
 public:
  // Datagrams keep their bounds, so two sends arrive as two reads and give "a;b;" instead of
  // "ab;".
  PairSource() { socketpair(AF_UNIX, SOCK_DGRAM, 0, fds_); }
  ~PairSource() override {
    // Unregistered before the descriptors close, so that no later wait uses a closed one or a
    // destroyed source.
    RemoveEventSource(this);
    close(fds_[0]);
    close(fds_[1]);
  }
  int fd() const override { return fds_[0]; }
  void OnReadable() override {
    char buffer[64];
    ssize_t n = read(fds_[0], buffer, sizeof buffer);
    if (n > 0) got += std::string(buffer, static_cast<std::size_t>(n)) + ";";
  }
  int NextDelayMs() const override { return delay_ms; }
  void OnTimeout() override {
    ++timeouts;
    // -1 asks for no timeout, which makes the delay fire once.
    delay_ms = -1;
  }
  void Send(const std::string& text) { (void)write(fds_[1], text.data(), text.size()); }

  std::string got;
  int timeouts = 0;
  int delay_ms = -1;

 private:
  int fds_[2] = {-1, -1};
};

TEST(EventSources, ReadableSourceIsServedAndInputReported) {
  PairSource source;
  AddEventSource(&source);
  AddEventSource(&source);  // twice is once
  EXPECT_EQ(PumpEventSources(0), 0);
  source.Send("a");
  source.Send("b");
  // One pump may serve one datagram or both; the second pump collects what is left.
  EXPECT_GE(PumpEventSources(100), 1);
  PumpEventSources(0);
  EXPECT_EQ(source.got, "a;b;");

  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ASSERT_EQ(write(pipe_fds[1], "k", 1), 1);
  int ready = -1;
  EXPECT_TRUE(WaitForInputOrSources({pipe_fds[0]}, 100, ready));
  EXPECT_EQ(ready, pipe_fds[0]);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(EventSources, TimeoutOfASourceEndsTheWait) {
  PairSource source;
  source.delay_ms = 10;
  AddEventSource(&source);
  int ready = -1;
  // The source's 10 ms cut the 2000 ms wait short; the result is false because no input came.
  EXPECT_FALSE(WaitForInputOrSources({}, 2000, ready));
  EXPECT_EQ(source.timeouts, 1);
  RemoveEventSource(&source);
  EXPECT_TRUE(EventSources().empty());
}

TEST(EventSources, HeadlessTerminalServesSourcesBetweenSteps) {
  PairSource source;
  AddEventSource(&source);
  ManualClock clock;
  HeadlessTerminal terminal(clock);
  terminal.Then([&](HeadlessTerminal&) { source.Send("spot"); }).Key('x');
  InputEvent first = terminal.Wait(-1);  // the Then step ran; the datagram is served next
  // A wait may return kNone after serving the source, and the key then comes with the next one.
  if (first.kind == InputEvent::Kind::kNone) first = terminal.Wait(-1);
  EXPECT_EQ(source.got, "spot;");
  EXPECT_EQ(first.kind, InputEvent::Kind::kKey);
}

}  // namespace
}  // namespace kesto::platform
