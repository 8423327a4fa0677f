#ifndef KESTO_PLATFORM_RIGCTLD_CLIENT_H_
#define KESTO_PLATFORM_RIGCTLD_CLIENT_H_

// A client of Hamlib's rig-control daemon (rigctld), which speaks for the
// radio over TCP. Only two commands of its line protocol are used:
//
//   "f\n"  ->  "<frequency in Hz>\n"
//   "m\n"  ->  "<mode name>\n<passband in Hz>\n"
//   "F <Hz>\n", "M <mode> 0\n"  ->  "RPRT 0\n" (tuning: passband 0 is the
//                                 radio's normal one for the mode)
//
// An error is answered with one line "RPRT <negative number>". The connection
// is kept open between readings and opened again after any failure.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices/rig.h"

namespace kesto::platform {

struct RigEndpoint {
  std::string host;  // a name or a numeric address; "[::1]" is given as "::1"
  int port = 0;
};

// "HOST:PORT" or "[V6ADDRESS]:PORT"; nullopt for anything else (no port, a
// port outside 1-65535, an empty host, characters after the port).
std::optional<RigEndpoint> ParseRigEndpoint(std::string_view text);

class RigctldClient : public Rig {
 public:
  // The whole reading (connect, both questions, both answers) must finish
  // within `budget`, or it counts as no answer.
  explicit RigctldClient(RigEndpoint endpoint,
                         std::chrono::milliseconds budget = std::chrono::milliseconds(200));
  ~RigctldClient() override;
  RigctldClient(const RigctldClient&) = delete;
  RigctldClient& operator=(const RigctldClient&) = delete;

  bool Configured() const override { return true; }
  std::optional<RigReading> Read() override;
  std::string Describe() const override;
  bool Tune(std::int64_t frequency_hz, std::string_view mode) override;

 private:
  bool Connect(std::chrono::steady_clock::time_point deadline);
  void Disconnect();
  bool SendAll(std::string_view text, std::chrono::steady_clock::time_point deadline);
  std::optional<std::string> ReadLine(std::chrono::steady_clock::time_point deadline);
  // Sends one command and reads its "RPRT n" answer; true for RPRT 0.
  bool Command(const std::string& command, std::chrono::steady_clock::time_point deadline);

  RigEndpoint endpoint_;
  std::chrono::milliseconds budget_;
  int fd_ = -1;
  std::string pending_;  // bytes received after the last full line
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_RIGCTLD_CLIENT_H_
