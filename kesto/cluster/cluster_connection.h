#ifndef KESTO_KESTO_CLUSTER_CLUSTER_CONNECTION_H_
#define KESTO_KESTO_CLUSTER_CLUSTER_CONNECTION_H_

// The link to a DX cluster's telnet port, served by the terminal's event
// wait (platform/terminal/event_sources.h) on the forms' thread: a non-blocking
// connect, the login prompt answered with the station's call, each spot line
// handed on, and a lost link tried again after a pause that grows from 1 s
// to 60 s. What the cluster sends is only ever parsed and shown.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "kesto/cluster/spot_line.h"
#include "kesto/cluster/telnet_lines.h"
#include "platform/terminal/event_sources.h"
#include "platform/devices/rigctld_client.h"

namespace kesto::cluster {

inline constexpr std::chrono::seconds kFirstPause{1};
inline constexpr std::chrono::seconds kLongestPause{60};
// A connect that has not finished by then counts as failed.
inline constexpr std::chrono::seconds kConnectTimeout{10};
// A link that stayed up this long starts the pauses afresh when it is lost.
inline constexpr std::chrono::seconds kSteadyLink{60};

// The call to log in with: the first word of `text` (printable characters
// up to a blank or a control character), at most 20, so a setting can never
// add a line of its own; "" when there is none.
std::string LoginCall(std::string_view text);

class ClusterConnection : public platform::EventSource {
 public:
  enum class State { kWaiting, kConnecting, kConnected, kLoggedIn };
  using SpotHandler = std::function<void(const Spot&)>;

  // Connects at once (the first attempt starts in the constructor).
  ClusterConnection(platform::RigEndpoint endpoint, std::string login, SpotHandler on_spot);
  ~ClusterConnection() override;
  ClusterConnection(const ClusterConnection&) = delete;
  ClusterConnection& operator=(const ClusterConnection&) = delete;

  State state() const { return state_; }
  // "connecting to HOST:PORT", "connected as CALL", "lost: REASON, again in N s".
  std::string StatusText() const;
  int attempts() const { return attempts_; }
  std::chrono::seconds pause() const { return pause_; }
  long lines() const { return lines_; }

  // --- platform::EventSource ---
  int fd() const override;
  void OnReadable() override;
  int NextDelayMs() const override;
  void OnTimeout() override;
  int write_fd() const override;
  void OnWritable() override;

 private:
  using Clock = std::chrono::steady_clock;
  void StartConnect();
  void Connected();
  void Lost(std::string reason);
  void Line(std::string_view bytes);
  void AnswerPrompt();
  void Send(std::string_view bytes);
  std::string Where() const;

  platform::RigEndpoint endpoint_;
  std::string login_;
  SpotHandler on_spot_;
  TelnetLines lines_in_;
  State state_ = State::kWaiting;
  int fd_ = -1;
  Clock::time_point due_{};  // next attempt, or the connect's deadline
  Clock::time_point connected_at_{};
  std::chrono::seconds pause_ = kFirstPause;
  std::string reason_;
  int attempts_ = 0;
  long lines_ = 0;
};

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_CLUSTER_CONNECTION_H_
