#ifndef KESTO_WSJTX_UDP_LISTENER_H_
#define KESTO_WSJTX_UDP_LISTENER_H_

// The UDP socket a logger listens on for WSJT-X's messages, served by the
// terminal's event wait (platform/terminal/event_sources.h) on the forms' thread.
//
// The address is HOST:PORT ([V6ADDRESS]:PORT for IPv6). A unicast address is
// bound as it is (WSJT-X's default is 127.0.0.1:2237), so a port another
// program holds is refused. A multicast group (224.0.0.0/4, ff00::/8) is
// bound with SO_REUSEADDR, so that GridTracker and other programs can listen
// on the same group and port, and joined on the loopback interface and on
// every other interface that can take multicast.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/event_sources.h"
#include "wsjtx/messages.h"

namespace kesto::wsjtx {

struct ListenAddress {
  std::string host;  // without brackets
  std::uint16_t port = 0;
};

// HOST:PORT or [V6]:PORT with a port from 1 to 65535; nothing, with `why`
// set to a short reason, otherwise.
std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string* why);

// What the listener has received, by outcome.
struct ListenerCounts {
  long datagrams = 0;
  long messages = 0;  // decoded and handed on
  long other_types = 0;
  long foreign = 0;
  long cut = 0;
  long oversized = 0;
  long dropped() const { return foreign + cut + oversized; }
};

class UdpListener : public platform::EventSource {
 public:
  // Called for each decoded message (Outcome::kMessage) on the forms' thread.
  using Handler = std::function<void(const Decoded&)>;

  // The socket's receive buffer: room for a burst of this many messages.
  static constexpr std::size_t kBurstMessages = 1000;

  explicit UdpListener(Handler handler) : handler_(std::move(handler)) {}
  ~UdpListener() override;
  UdpListener(const UdpListener&) = delete;
  UdpListener& operator=(const UdpListener&) = delete;

  // Opens the socket on `address` and registers the listener as an event
  // source. False, with error() one line saying what and why, when the
  // address is not one or cannot be bound; nothing is registered then.
  bool Open(std::string_view address);
  void Close();
  bool is_open() const { return fd_ >= 0; }
  bool multicast() const { return multicast_; }
  // The interfaces a multicast group was joined on.
  int joined_interfaces() const { return joined_; }
  const std::string& error() const { return error_; }
  const ListenerCounts& counts() const { return counts_; }
  // The port bound (the one asked for, or the one given for port 0 in tests).
  std::uint16_t port() const { return port_; }

  int fd() const override { return fd_; }
  // Reads every datagram waiting, without blocking.
  void OnReadable() override;

 private:
  bool Fail(std::string message);
  bool JoinGroup(const ListenAddress& address, int family, const void* group);

  Handler handler_;
  int fd_ = -1;
  bool multicast_ = false;
  int joined_ = 0;
  std::uint16_t port_ = 0;
  std::string error_;
  ListenerCounts counts_;
};

}  // namespace kesto::wsjtx

#endif  // KESTO_WSJTX_UDP_LISTENER_H_
