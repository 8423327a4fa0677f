#ifndef KESTO_TESTS_SUPPORT_HEADLESS_KESTO_H_
#define KESTO_TESTS_SUPPORT_HEADLESS_KESTO_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "kesto/session/session.h"
#include "platform/devices/clock.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/headless_terminal.h"
#include "tests/support/process_time_zone.h"

namespace kesto::test_support {

// Puts back every process-wide state a test can leave behind: the index
// slots (each open one closed), the screen colour elements and the tone log
// (the rig, call book and clock come with the session). The one place that
// knows them all.
void ResetProcessState();

// The name of the form on top of the screen; "" when none is shown.
std::string TopName();
// The name of the focused control of the form on top; "" when none.
std::string FocusedName();

// A KESTO session in a headless scenario: a manual clock, the 80 x 25
// headless terminal attached to the screen, a fresh temporary directory as
// the current directory (platform::HeadlessSession), and a fresh Session to
// pass to the forms. Process-wide state is reset when it starts and ends.
class HeadlessKesto {
 public:
  explicit HeadlessKesto(platform::LocalTime start = {1996, 1, 1, 12, 0, 0});
  ~HeadlessKesto();
  HeadlessKesto(const HeadlessKesto&) = delete;
  HeadlessKesto& operator=(const HeadlessKesto&) = delete;

  session::Session& session() { return session_; }
  platform::HeadlessTerminal& terminal() { return headless_.terminal(); }
  platform::ManualClock& clock() { return headless_.clock(); }
  const std::filesystem::path& dir() const { return headless_.dir(); }

  // A log as KESTO has it during a run: KESTO.DAT with a control record for
  // `call` and `time_zone`, open as the session's log with the session's
  // call and time zone set as the start-up sets them, KESTO.IDX and an empty
  // QSL.IDX as setup leaves them, all opened by the session's logbook. The process's
  // zone becomes the one the offset names, as on the station that set it up.
  void OpenNewLog(std::string_view call = "W1AW", int time_zone = 5);

  // The process's time zone for the rest of the scenario.
  ProcessTimeZone& time_zone() { return time_zone_; }

 private:
  ProcessTimeZone time_zone_;
  platform::HeadlessSession headless_;
  session::Session session_;
};

}  // namespace kesto::test_support

#endif  // KESTO_TESTS_SUPPORT_HEADLESS_KESTO_H_
