#ifndef KESTO_PLATFORM_HEADLESS_SESSION_H_
#define KESTO_PLATFORM_HEADLESS_SESSION_H_

#include <filesystem>
#include <string>

#include "platform/devices/clock.h"
#include "platform/terminal/headless_terminal.h"

namespace kesto::platform {

// Everything a headless scenario needs, set up for its lifetime: a manual
// clock installed as the program's clock, a HeadlessTerminal attached to the
// screen, a fresh temporary directory as the current directory, and an empty
// tone log. The destructor puts the previous state back and removes the
// directory.
class HeadlessSession {
 public:
  explicit HeadlessSession(LocalTime start = {1996, 1, 1, 12, 0, 0});
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  ManualClock& clock() { return clock_; }
  HeadlessTerminal& terminal() { return terminal_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  ManualClock clock_;
  HeadlessTerminal terminal_;
  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_HEADLESS_SESSION_H_
