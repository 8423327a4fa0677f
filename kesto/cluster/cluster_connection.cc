/*
 * Keeps one TCP link to a cluster going as a small state machine driven by the event wait. The
 * state decides which descriptor and which deadline the wait is given. Received bytes go through
 * lines_in_ to Line, which either answers the login prompt or hands a parsed spot to the handler.
 * Link failures end in Lost, which closes the socket and sets the time of the next attempt;
 * OnTimeout then starts it.
 */
#include "kesto/cluster/cluster_connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "logdata/text_helpers.h"

namespace kesto::cluster {
namespace {

constexpr std::size_t kMaxLoginLength = 20;
// Bytes read in one turn: a flood of lines waits for the next turn instead of
// holding the keyboard up.
constexpr std::size_t kReadPerTurn = 64 * 1024;

bool LooksLikeLoginPrompt(std::string_view text) {
  const std::string upper = logdata::UpperCase(text);
  return upper.find("LOGIN:") != std::string::npos ||
         upper.find("YOUR CALL") != std::string::npos ||
         upper.find("CALLSIGN:") != std::string::npos || upper.find("CALL:") != std::string::npos;
}

}  // namespace

// Only leading blanks are skipped. For text that is empty or all blanks, start is npos, the loop
// never runs and the result is "". For example, "  K1ABC\r\nBYE" gives "K1ABC".
std::string LoginCall(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  std::string call;
  for (std::size_t i = start; i < text.size() && text[i] > ' ' && text[i] < 127; ++i) {
    if (call.size() == kMaxLoginLength) break;
    call += text[i];
  }
  return call;
}

ClusterConnection::ClusterConnection(platform::RigEndpoint endpoint, std::string login,
                                     SpotHandler on_spot)
    : endpoint_(std::move(endpoint)), login_(LoginCall(login)), on_spot_(std::move(on_spot)) {
  StartConnect();
}

ClusterConnection::~ClusterConnection() {
  platform::RemoveEventSource(this);
  if (fd_ >= 0) close(fd_);
}

std::string ClusterConnection::Where() const {
  // A colon in the host means an IPv6 address, which needs brackets to stand apart from the port:
  // "::1" with port 7300 reads "[::1]:7300".
  bool v6 = endpoint_.host.find(':') != std::string::npos;
  return (v6 ? "[" + endpoint_.host + "]" : endpoint_.host) + ":" + std::to_string(endpoint_.port);
}

std::string ClusterConnection::StatusText() const {
  switch (state_) {
    case State::kConnecting:
      return "connecting to " + Where();
    case State::kConnected:
      return "connected to " + Where();
    case State::kLoggedIn:
      return "connected as " + login_;
    case State::kWaiting:
      break;
  }
  // The cast drops the fraction of a second and the 1 added below makes up for it: 3.4 s left
  // reads "4 s", and an overdue attempt reads "1 s".
  auto left = std::chrono::duration_cast<std::chrono::seconds>(due_ - Clock::now()).count();
  return "lost: " + reason_ + ", again in " + std::to_string(std::max<long long>(left, 0) + 1) +
         " s";
}

void ClusterConnection::StartConnect() {
  ++attempts_;
  // Drops what the parser held of the previous link. This must not move into Lost, which can run
  // inside lines_in_.Feed by way of Line and AnswerPrompt.
  lines_in_.Reset();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(endpoint_.port);
  int looked_up = getaddrinfo(endpoint_.host.c_str(), port.c_str(), &hints, &found);
  if (looked_up != 0) return Lost(gai_strerror(looked_up));
  // The first address; the next attempt takes it again (a cluster has one).
  int fd = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  found->ai_protocol);
  if (fd < 0) {
    freeaddrinfo(found);
    return Lost(std::strerror(errno));
  }
  int done = connect(fd, found->ai_addr, found->ai_addrlen);
  // Saved at once, because freeaddrinfo may change errno.
  int error = errno;
  freeaddrinfo(found);
  fd_ = fd;
  platform::AddEventSource(this);
  if (done == 0) return Connected();
  if (error != EINPROGRESS) return Lost(std::strerror(error));
  state_ = State::kConnecting;
  due_ = Clock::now() + kConnectTimeout;
}

void ClusterConnection::OnWritable() {
  if (state_ != State::kConnecting) return;
  int error = 0;
  socklen_t size = sizeof error;
  // A writable socket only tells that the connect has ended; SO_ERROR tells whether it succeeded.
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
  if (error != 0) return Lost(std::strerror(error));
  Connected();
}

void ClusterConnection::Connected() {
  state_ = State::kConnected;
  connected_at_ = Clock::now();
}

// Also called with no socket open, when the lookup or socket() fails. Repeated failures wait 1, 2,
// 4, 8, 16, 32 and then 60 s.
void ClusterConnection::Lost(std::string reason) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // Worked out before state_ changes below. The comparison relies on kConnected and kLoggedIn
  // being the last values of the enum.
  const bool was_steady =
      state_ >= State::kConnected && Clock::now() - connected_at_ >= kSteadyLink;
  if (was_steady) pause_ = kFirstPause;
  reason_ = std::move(reason);
  state_ = State::kWaiting;
  due_ = Clock::now() + pause_;
  pause_ = std::min(pause_ * 2, kLongestPause);
  platform::AddEventSource(this);  // for the timeout
}

// Offered for reading only once the connect is done; until then write_fd() offers the same socket,
// so at most one of the two is valid at a time.
int ClusterConnection::fd() const {
  return state_ == State::kConnected || state_ == State::kLoggedIn ? fd_ : -1;
}

int ClusterConnection::write_fd() const { return state_ == State::kConnecting ? fd_ : -1; }

int ClusterConnection::NextDelayMs() const {
  if (state_ != State::kWaiting && state_ != State::kConnecting) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - Clock::now()).count();
  // An overdue time gives 0, never a negative number, since -1 above stands for no timer.
  return static_cast<int>(std::clamp<long long>(left, 0, 3600 * 1000));
}

void ClusterConnection::OnTimeout() {
  if (Clock::now() < due_) return;
  if (state_ == State::kWaiting) return StartConnect();
  if (state_ == State::kConnecting) Lost("no answer");
}

void ClusterConnection::OnReadable() {
  std::size_t taken = 0;
  char buffer[4096];
  // Send can lose the link within a turn, so the descriptor is tested again before each read.
  while (taken < kReadPerTurn && fd_ >= 0 && fd() >= 0) {
    ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) return Lost("closed by the cluster");
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return Lost(std::strerror(errno));
    }
    taken += static_cast<std::size_t>(n);
    std::string replies;
    lines_in_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), replies,
                   [this](std::string_view line) { Line(line); });
    if (!replies.empty()) Send(replies);
    // A prompt usually comes without a line end, so it stays in the partial text and has not
    // reached Line.
    if (state_ == State::kConnected && LooksLikeLoginPrompt(lines_in_.partial())) AnswerPrompt();
  }
}

void ClusterConnection::Line(std::string_view bytes) {
  ++lines_;
  const std::string text = ClusterText(bytes);
  // Only the first prompt is answered: after the login the state is kLoggedIn, and a later line
  // with "CALL:" in it is parsed like the others.
  if (state_ == State::kConnected && LooksLikeLoginPrompt(text)) return AnswerPrompt();
  if (auto spot = ParseSpotLine(text)) {
    if (on_spot_) on_spot_(*spot);
  }
}

void ClusterConnection::AnswerPrompt() {
  // Without a login the state stays kConnected, and spot lines are still handed on.
  if (login_.empty()) return;
  Send(login_ + "\r\n");
  // Send may have called Lost. Setting kLoggedIn then would overwrite kWaiting, and no new attempt
  // would follow.
  if (fd_ >= 0) state_ = State::kLoggedIn;
}

void ClusterConnection::Send(std::string_view bytes) {
  // A few bytes on a fresh link fit its buffer; a peer that refuses them is lost.
  while (!bytes.empty() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a write to a closed link into an error; otherwise SIGPIPE could end the
    // program.
    ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return Lost(n < 0 ? std::strerror(errno) : "closed by the cluster");
    }
  }
}

}  // namespace kesto::cluster
