#include "platform/terminal/terminal_hooks.h"

#include <utility>

namespace kesto::platform {
namespace {

TerminalHooks& Hooks() {
  static TerminalHooks hooks;
  return hooks;
}

}  // namespace

void InstallTerminalHooks(TerminalHooks hooks) { Hooks() = std::move(hooks); }

void ClearTerminalHooks() { Hooks() = TerminalHooks{}; }

void RestoreTerminalForExit() {
  // Taken out first so that a failure inside the hook cannot re-enter it.
  auto hook = std::exchange(Hooks().restore_for_exit, nullptr);
  if (hook) hook();
}

void SuspendTerminal() {
  if (Hooks().suspend) Hooks().suspend();
}

void ResumeTerminal() {
  if (Hooks().resume) Hooks().resume();
}

void RingBell() {
  if (Hooks().bell) Hooks().bell();
}

}  // namespace kesto::platform
