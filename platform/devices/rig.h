#ifndef KESTO_PLATFORM_RIG_H_
#define KESTO_PLATFORM_RIG_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::platform {

// What the transceiver says it is tuned to.
struct RigReading {
  std::int64_t frequency_hz = 0;
  std::string mode;        // the daemon's mode name: USB, LSB, CW, PKTUSB, ...
  int passband_hz = 0;     // 0 when the daemon gave none
};

// The radio, reached through a rig-control daemon. Absent unless one is
// configured; a configured rig that does not answer in time reads as nothing,
// so a form never waits on a radio that is off.
class Rig {
 public:
  virtual ~Rig() = default;
  virtual bool Configured() const = 0;
  // The frequency and mode now; nullopt when there is no answer.
  virtual std::optional<RigReading> Read() = 0;
  // A short text naming the daemon, for notes ("localhost:4532").
  virtual std::string Describe() const = 0;
  // Tunes the radio to `frequency_hz` and, unless `mode` is empty, sets its
  // mode (the daemon's name: USB, LSB, CW) with the radio's normal passband.
  // True when the daemon took both; a rig that cannot be set says false.
  virtual bool Tune(std::int64_t /*frequency_hz*/, std::string_view /*mode*/) { return false; }
};

// The rig of the process: the one installed by SetRig, else the daemon named
// by KESTO_RIGCTLD (HOST:PORT, read at the first call), else an absent rig.
Rig& GetRig();
// Installs `rig` (not owned; nullptr goes back to the environment's choice).
void SetRig(Rig* rig);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_RIG_H_
