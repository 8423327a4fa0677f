/*
 * Setup and teardown mirror each other: the constructor enters a new directory, then installs its
 * own clock and terminal globally, and the destructor detaches both before leaving and deleting
 * the directory.
 */
#include "platform/terminal/headless_session.h"

#include <stdlib.h>

#include "platform/terminal/colours.h"
#include "platform/terminal/fatal.h"
#include "platform/devices/sound.h"
#include "platform/forms/ui.h"

namespace kesto::platform {

HeadlessSession::HeadlessSession(LocalTime start) : clock_(start), terminal_(clock_) {
  old_dir_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "kesto-session-XXXXXX").string();
  // mkdtemp fills in the X's in place, so afterwards pattern holds the real path.
  if (!mkdtemp(pattern.data())) FatalFileError("create", pattern, errno);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  SetClock(&clock_);
  Ui::Get().Attach(&terminal_);
  ResetElementColours();
  ClearToneLog();
}

HeadlessSession::~HeadlessSession() {
  // Detached first, since both members are destroyed right after this body.
  Ui::Get().Attach(nullptr);
  SetClock(nullptr);
  std::error_code ignored;
  std::filesystem::current_path(old_dir_, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace kesto::platform
