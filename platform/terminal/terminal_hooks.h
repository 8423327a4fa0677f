#ifndef KESTO_PLATFORM_TERMINAL_HOOKS_H_
#define KESTO_PLATFORM_TERMINAL_HOOKS_H_

#include <functional>

namespace kesto::platform {

// What the active terminal backend does when the program leaves the screen:
// for good (exit, fatal error), or for a while (a child program runs). Code that
// is not part of a backend reaches the terminal only through these calls, so the
// index engine, file services and child programs never see curses.
struct TerminalHooks {
  std::function<void()> restore_for_exit;  // leave the screen for good
  std::function<void()> suspend;           // hand the terminal to a child
  std::function<void()> resume;            // take it back and redraw
  std::function<void()> bell;              // ring the bell once
};

// Installs the hooks of the backend that just took the screen.
void InstallTerminalHooks(TerminalHooks hooks);
// Drops the hooks (the backend has shut down).
void ClearTerminalHooks();

// Each runs the installed hook, if any. RestoreTerminalForExit runs its hook at
// most once, so an exit path may call it more than once.
void RestoreTerminalForExit();
void SuspendTerminal();
void ResumeTerminal();
void RingBell();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_TERMINAL_HOOKS_H_
