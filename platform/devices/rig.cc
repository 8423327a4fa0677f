#include "platform/devices/rig.h"

#include <cstdlib>
#include <memory>

#include "platform/devices/rigctld_client.h"

namespace kesto::platform {
namespace {

class AbsentRig : public Rig {
 public:
  bool Configured() const override { return false; }
  std::optional<RigReading> Read() override { return std::nullopt; }
  std::string Describe() const override { return "no rig"; }
};

// A setting that names no daemon: the operator asked for a rig, so it counts
// as configured, never answers, and says what is wrong with the setting.
class MisconfiguredRig : public Rig {
 public:
  explicit MisconfiguredRig(std::string setting) : setting_(std::move(setting)) {}
  bool Configured() const override { return true; }
  std::optional<RigReading> Read() override { return std::nullopt; }
  std::string Describe() const override {
    return "KESTO_RIGCTLD=" + setting_ + " (not HOST:PORT)";
  }

 private:
  std::string setting_;
};

Rig* installed_rig = nullptr;

// The daemon named by KESTO_RIGCTLD, made once; unset or empty gives the
// absent rig.
Rig& EnvironmentRig() {
  static AbsentRig absent;
  static std::unique_ptr<Rig> configured = [] {
    std::unique_ptr<Rig> rig;
    const char* text = std::getenv("KESTO_RIGCTLD");
    if (text == nullptr || *text == '\0') return rig;
    if (auto endpoint = ParseRigEndpoint(text)) {
      rig = std::make_unique<RigctldClient>(*endpoint);
    } else {
      rig = std::make_unique<MisconfiguredRig>(text);
    }
    return rig;
  }();
  return configured ? *configured : absent;
}

}  // namespace

Rig& GetRig() { return installed_rig != nullptr ? *installed_rig : EnvironmentRig(); }

void SetRig(Rig* rig) { installed_rig = rig; }

}  // namespace kesto::platform
