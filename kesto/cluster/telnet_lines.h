#ifndef KESTO_KESTO_CLUSTER_TELNET_LINES_H_
#define KESTO_KESTO_CLUSTER_TELNET_LINES_H_

// The byte stream of a cluster's telnet port cut into lines. Telnet option
// negotiation is refused: every offer (WILL) is answered DONT and every
// request (DO) WONT, once per option, so the link stays a plain line stream
// and two refusing ends never loop; sub-negotiations and other commands are
// dropped. A line ends at LF (a CR before it is dropped); one longer than
// kMaxLineBytes is cut there and the rest of it up to its LF dropped.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kesto::cluster {

class TelnetLines {
 public:
  using LineHandler = std::function<void(std::string_view line)>;

  // Takes the next bytes received; calls `on_line` for each line completed
  // (bytes as received, no line end) and appends the negotiation answers to
  // `replies` for the caller to send.
  void Feed(std::string_view bytes, std::string& replies, const LineHandler& on_line);

  // The bytes of the line begun but not ended (a login prompt waits there).
  std::string_view partial() const { return line_; }
  // Forgets everything (a new connection).
  void Reset() { *this = TelnetLines(); }

 private:
  enum class State : std::uint8_t { kData, kCommand, kOption, kSub, kSubCommand };
  void Data(std::uint8_t byte, const LineHandler& on_line);

  State state_ = State::kData;
  std::uint8_t verb_ = 0;
  std::string line_;
  bool cutting_ = false;  // dropping the rest of an over-long line
  std::size_t sub_bytes_ = 0;
  std::array<bool, 256> refused_will_{};
  std::array<bool, 256> refused_do_{};
};

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_TELNET_LINES_H_
