#ifndef KESTO_PLATFORM_TESTS_ENV_GUARD_H_
#define KESTO_PLATFORM_TESTS_ENV_GUARD_H_

#include <cstdlib>
#include <optional>
#include <string>

namespace kesto::platform::testing {

// Restores one environment variable (value or absence) when it goes out of
// scope, so a test may set or unset it freely.
class EnvGuard {
 public:
  explicit EnvGuard(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) old_ = value;
  }
  ~EnvGuard() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

  void Set(const std::string& value) { setenv(name_.c_str(), value.c_str(), 1); }
  void Unset() { unsetenv(name_.c_str()); }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace kesto::platform::testing

#endif  // KESTO_PLATFORM_TESTS_ENV_GUARD_H_
