#include "platform/devices/rigctld_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace kesto::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, at least 0.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline; true when they came.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    int n = poll(&p, 1, MillisecondsLeft(deadline));
    if (n > 0) return (p.revents & (events | POLLERR | POLLHUP)) != 0;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

std::optional<long long> WholeNumber(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// rigctld answers the frequency as an integer, some versions with a fraction
// ("14074000.000000"); the Hz before the point are what counts.
std::optional<long long> FrequencyHz(std::string_view text) {
  std::size_t point = text.find('.');
  if (point != std::string_view::npos) {
    std::string_view fraction = text.substr(point + 1);
    for (char c : fraction) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    text = text.substr(0, point);
  }
  auto value = WholeNumber(text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

bool IsErrorReport(std::string_view line) { return line.starts_with("RPRT"); }

}  // namespace

std::optional<RigEndpoint> ParseRigEndpoint(std::string_view text) {
  RigEndpoint endpoint;
  std::string_view port_text;
  if (text.starts_with('[')) {
    std::size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      return std::nullopt;
    }
    endpoint.host = std::string(text.substr(1, close - 1));
    port_text = text.substr(close + 2);
  } else {
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    endpoint.host = std::string(text.substr(0, colon));
    if (endpoint.host.find(':') != std::string::npos) return std::nullopt;
    port_text = text.substr(colon + 1);
  }
  if (endpoint.host.empty()) return std::nullopt;
  for (char c : endpoint.host) {
    if (static_cast<unsigned char>(c) <= ' ') return std::nullopt;
  }
  auto port = WholeNumber(port_text);
  if (!port || *port < 1 || *port > 65535) return std::nullopt;
  endpoint.port = static_cast<int>(*port);
  return endpoint;
}

RigctldClient::RigctldClient(RigEndpoint endpoint, std::chrono::milliseconds budget)
    : endpoint_(std::move(endpoint)), budget_(budget) {}

RigctldClient::~RigctldClient() { Disconnect(); }

std::string RigctldClient::Describe() const {
  bool v6 = endpoint_.host.find(':') != std::string::npos;
  return (v6 ? "[" + endpoint_.host + "]" : endpoint_.host) + ":" +
         std::to_string(endpoint_.port);
}

void RigctldClient::Disconnect() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
}

bool RigctldClient::Connect(Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string port = std::to_string(endpoint_.port);
  if (getaddrinfo(endpoint_.host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int done = connect(fd, a->ai_addr, a->ai_addrlen);
    if (done != 0 && errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
      int error = 0;
      socklen_t size = sizeof error;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) done = 0;
    }
    if (done == 0) {
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      fd_ = fd;
    } else {
      close(fd);
    }
  }
  freeaddrinfo(found);
  return fd_ >= 0;
}

bool RigctldClient::SendAll(std::string_view text, Clock::time_point deadline) {
  while (!text.empty()) {
    ssize_t n = send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd_, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<std::string> RigctldClient::ReadLine(Clock::time_point deadline) {
  // A line longer than this is no answer of the daemon's.
  constexpr std::size_t kLongestLine = 256;
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end == std::string::npos ? pending_.size() > kLongestLine : end > kLongestLine) {
      return std::nullopt;
    }
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    // The daemon writes each answer line on its own; acknowledging at once
    // keeps its next line from waiting for a delayed acknowledgement.
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    if (!WaitFor(fd_, POLLIN, deadline)) return std::nullopt;
    char buffer[512];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;
    } else {
      return std::nullopt;  // closed by the daemon, or a socket error
    }
  }
}

std::optional<RigReading> RigctldClient::Read() {
  Clock::time_point deadline = Clock::now() + budget_;
  // A kept connection may have been closed by the daemon since the last
  // reading, and rigctld now and then resets a connection it has just
  // accepted: a failure that leaves time in the budget is tried again on a
  // fresh connection. A silent daemon uses up the budget at once.
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts && MillisecondsLeft(deadline) > 0; ++attempt) {
    if (fd_ < 0 && !Connect(deadline)) continue;
    pending_.clear();
    std::optional<std::string> frequency, mode, passband;
    if (SendAll("f\nm\n", deadline) && (frequency = ReadLine(deadline)) &&
        !IsErrorReport(*frequency) && (mode = ReadLine(deadline)) && !IsErrorReport(*mode) &&
        (passband = ReadLine(deadline))) {
      auto hz = FrequencyHz(*frequency);
      auto width = WholeNumber(*passband);
      if (hz && !mode->empty()) {
        RigReading reading;
        reading.frequency_hz = *hz;
        reading.mode = *mode;
        reading.passband_hz = width && *width > 0 ? static_cast<int>(*width) : 0;
        return reading;
      }
      // The daemon answered, but not with a reading: asking again will not
      // change that.
      Disconnect();
      return std::nullopt;
    }
    Disconnect();
  }
  return std::nullopt;
}

bool RigctldClient::Command(const std::string& command, Clock::time_point deadline) {
  if (!SendAll(command, deadline)) return false;
  auto answer = ReadLine(deadline);
  return answer && *answer == "RPRT 0";
}

bool RigctldClient::Tune(std::int64_t frequency_hz, std::string_view mode) {
  if (frequency_hz <= 0) return false;
  // A mode name is a word of the daemon's list; anything else is never sent.
  for (char c : mode) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  Clock::time_point deadline = Clock::now() + budget_;
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts && MillisecondsLeft(deadline) > 0; ++attempt) {
    if (fd_ < 0 && !Connect(deadline)) continue;
    pending_.clear();
    bool tuned = Command("F " + std::to_string(frequency_hz) + "\n", deadline) &&
                 (mode.empty() || Command("M " + std::string(mode) + " 0\n", deadline));
    if (tuned) return true;
    Disconnect();
  }
  return false;
}

}  // namespace kesto::platform
