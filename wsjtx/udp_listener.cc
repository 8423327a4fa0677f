/*
 * Opens a UDP socket for WSJT-X's datagrams and sorts what arrives by outcome. Open parses and
 * resolves the address, binds it, joins it if it is a group, and registers the listener last, so a
 * failure on the way leaves nothing registered. From then on the event wait calls OnReadable,
 * which decodes and counts each datagram and hands messages to the handler. Close undoes this and
 * can be repeated, fd_ being -1 while no socket is held; counts_ runs on across reopening.
 */
#include "wsjtx/udp_listener.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

namespace kesto::wsjtx {
namespace {

// Each queued datagram costs the kernel its bytes and a buffer head; a QSO
// Logged message is about 250 bytes.
constexpr int kBytesPerQueuedMessage = 2048;

// Refuses the empty string, and the signs, spaces and trailing letters that std::stol would let
// through: it would read "22x" as 22.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<ListenAddress> {
    if (why) *why = reason;
    return std::nullopt;
  };
  ListenAddress a;
  std::string_view port;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    // In "[::1]:2237" the bracket closes at 4, the host is the 3 characters from 1 and the port
    // starts at 6. The size is tested before text[close + 1], so "[::1]" alone is refused without
    // reading past the end.
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return fail("not [ADDRESS]:PORT");
    a.host = std::string(text.substr(1, close - 1));
    port = text.substr(close + 2);
  } else {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return fail("no :PORT");
    a.host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
    // "::1:2237" splits at its last colon, but could as well be an address without a port.
    if (a.host.find(':') != std::string::npos) return fail("an IPv6 address needs [brackets]");
  }
  if (a.host.empty()) return fail("no host");
  // Five digits at most keep the value to 99999, so std::stol cannot overflow, and 65536 is left
  // to the range check.
  if (!AllDigits(port) || port.size() > 5) return fail("the port is not a number");
  const long n = std::stol(std::string(port));
  if (n < 1 || n > 65535) return fail("the port is not from 1 to 65535");
  a.port = static_cast<std::uint16_t>(n);
  return a;
}

UdpListener::~UdpListener() { Close(); }

// Closes a half-opened socket and returns false, so that callers can return its result. It does
// not unregister the listener, so it must be used before AddEventSource.
bool UdpListener::Fail(std::string message) {
  error_ = std::move(message);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return false;
}

void UdpListener::Close() {
  // Comes before the close, so that the event wait is not left with a descriptor that is closed or
  // reused.
  platform::RemoveEventSource(this);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Needs fd_ open and joined_ at 0; group points to an in_addr for AF_INET and to an in6_addr
// otherwise. One interface joined is enough: an error matters only when none could be.
bool UdpListener::JoinGroup(const ListenAddress& address, int family, const void* group) {
  // The loopback interface first (where a program on this machine sends),
  // then every other one up and able to take multicast. Each interface is
  // joined once, whatever its number of addresses.
  std::set<unsigned> indexes;
  if (unsigned lo = if_nametoindex("lo")) indexes.insert(lo);
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* i = list; i; i = i->ifa_next) {
      if (!(i->ifa_flags & IFF_UP)) continue;
      // Loopback is let in by its own flag, as it often lacks IFF_MULTICAST.
      if (!(i->ifa_flags & (IFF_MULTICAST | IFF_LOOPBACK))) continue;
      if (unsigned index = if_nametoindex(i->ifa_name)) indexes.insert(index);
    }
    freeifaddrs(list);
  }
  int last_errno = 0;
  for (unsigned index : indexes) {
    int rc;
    if (family == AF_INET) {
      ip_mreqn m{};
      m.imr_multiaddr = *static_cast<const in_addr*>(group);
      m.imr_ifindex = static_cast<int>(index);
      rc = setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m);
    } else {
      ipv6_mreq m{};
      m.ipv6mr_multiaddr = *static_cast<const in6_addr*>(group);
      m.ipv6mr_interface = index;
      rc = setsockopt(fd_, IPPROTO_IPV6, IPV6_JOIN_GROUP, &m, sizeof m);
    }
    if (rc == 0)
      ++joined_;
    else
      last_errno = errno;
  }
  // With no interface to try there is no errno to show, and ENODEV stands in.
  if (joined_ == 0)
    return Fail("cannot join the multicast group " + address.host + ": " +
                std::strerror(last_errno ? last_errno : ENODEV));
  return true;
}

bool UdpListener::Open(std::string_view text) {
  Close();
  error_.clear();
  joined_ = 0;
  multicast_ = false;
  std::string why;
  std::optional<ListenAddress> address = ParseListenAddress(text, &why);
  if (!address) return Fail("WSJT-X address \"" + std::string(text) + "\": " + why);

  // A numeric address, or a name of this machine (localhost).
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string port_text = std::to_string(address->port);
  if (int rc = getaddrinfo(address->host.c_str(), port_text.c_str(), &hints, &found); rc != 0)
    return Fail("WSJT-X address " + address->host + ": " + gai_strerror(rc));
  // A name with both (localhost) is taken as IPv4, where WSJT-X sends.
  const addrinfo* chosen = found;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      chosen = a;
      break;
    }
  }
  // Copied because chosen points into the list that freeaddrinfo releases, while bind needs the
  // address later.
  std::vector<std::uint8_t> sockaddr_bytes(
      reinterpret_cast<std::uint8_t*>(chosen->ai_addr),
      reinterpret_cast<std::uint8_t*>(chosen->ai_addr) + chosen->ai_addrlen);
  const int family = chosen->ai_family;
  freeaddrinfo(found);
  auto* sa = reinterpret_cast<sockaddr*>(sockaddr_bytes.data());
  in_addr group4{};
  in6_addr group6{};
  if (family == AF_INET) {
    group4 = reinterpret_cast<sockaddr_in*>(sa)->sin_addr;
    // IN_MULTICAST wants host byte order; a first byte from 224 to 239 makes a group.
    multicast_ = IN_MULTICAST(ntohl(group4.s_addr));
  } else if (family == AF_INET6) {
    group6 = reinterpret_cast<sockaddr_in6*>(sa)->sin6_addr;
    multicast_ = IN6_IS_ADDR_MULTICAST(&group6);
  } else {
    return Fail("WSJT-X address " + address->host + ": not an IP address");
  }

  // Non-blocking lets OnReadable read until nothing is left; close-on-exec keeps a child program
  // from holding the port.
  fd_ = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return Fail(std::string("cannot open a UDP socket: ") + std::strerror(errno));
  const int one = 1;
  // Has to be set before bind. Without it, a unicast port already held gives EADDRINUSE below.
  if (multicast_) setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Room for a burst: FORCE passes the system's limit where that is allowed.
  const int buffer = static_cast<int>(kBurstMessages) * kBytesPerQueuedMessage;
  // 1000 messages of 2048 bytes ask for 2,048,000 bytes. A refusal of both calls does not stop
  // Open.
  if (setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  // A group is bound by its own address, so that only its datagrams arrive.
  if (::bind(fd_, sa, static_cast<socklen_t>(sockaddr_bytes.size())) != 0) {
    // Saved first, as building the message could change errno.
    const int e = errno;
    return Fail("WSJT-X: cannot listen on " + std::string(text) + ": " +
                (e == EADDRINUSE ? "the port is in use by another program" : std::strerror(e)));
  }
  if (multicast_ && !JoinGroup(*address, family,
                               family == AF_INET ? static_cast<const void*>(&group4)
                                                 : static_cast<const void*>(&group6)))
    return false;
  sockaddr_storage bound{};
  socklen_t bound_size = sizeof bound;
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &bound_size) == 0) {
    port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                    : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
  }
  platform::AddEventSource(this);
  return true;
}

void UdpListener::OnReadable() {
  // One byte more than the largest message taken tells an oversized one.
  static std::uint8_t buffer[kMaxDatagramBytes + 1];
  // Bounded: a flood cannot keep the forms from their keys.
  for (std::size_t i = 0; i < 4 * kBurstMessages && fd_ >= 0; ++i) {
    // MSG_TRUNC gives the datagram's real length even when only part of it fits, so size can
    // exceed the buffer and is clamped for the span. A length of 0 is an empty datagram, which is
    // counted like the others.
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_TRUNC);
    if (n < 0) return;  // EAGAIN: all read (or an error the next wait shows again)
    ++counts_.datagrams;
    const std::size_t size = static_cast<std::size_t>(n);
    Decoded d = DecodeDatagram(
        std::span<const std::uint8_t>(buffer, size > sizeof buffer ? sizeof buffer : size));
    if (size > kMaxDatagramBytes) d.outcome = Outcome::kOversized;
    switch (d.outcome) {
      case Outcome::kMessage:
        ++counts_.messages;
        // The handler may be empty. If it calls Close, the loop sees fd_ at -1 and stops before
        // the next recv.
        if (handler_) handler_(d);
        break;
      case Outcome::kOtherType:
        ++counts_.other_types;
        break;
      case Outcome::kForeign:
        ++counts_.foreign;
        break;
      case Outcome::kCut:
        ++counts_.cut;
        break;
      case Outcome::kOversized:
        ++counts_.oversized;
        break;
    }
  }
}

}  // namespace kesto::wsjtx
