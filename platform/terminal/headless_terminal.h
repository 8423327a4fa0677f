#ifndef KESTO_PLATFORM_HEADLESS_TERMINAL_H_
#define KESTO_PLATFORM_HEADLESS_TERMINAL_H_

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/canvas.h"
#include "platform/devices/clock.h"
#include "platform/terminal/terminal.h"

namespace kesto::platform {

// A terminal without a screen, for tests and tools. It plays a script of
// input (keys, text, Alt letters, clicks at a cell, and "advance the clock by
// N ms" for timers) and keeps the 80x25 screen as it was last presented, with
// a text snapshot taken before each step is played.
class HeadlessTerminal : public Terminal {
 public:
  // `clock` is advanced by Advance steps (and by timeouts that elapse while
  // the script waits there); install the same clock with SetClock.
  explicit HeadlessTerminal(ManualClock& clock);

  // --- the script ---
  HeadlessTerminal& Key(int code, int modifiers = 0);
  // Each byte of `text` (code page 437) as a key.
  HeadlessTerminal& Type(std::string_view text);
  HeadlessTerminal& Alt(char letter);
  HeadlessTerminal& Click(int row, int column);
  HeadlessTerminal& DoubleClick(int row, int column);
  // Turns the mouse wheel over a cell by `notches` (negative: up), one event each.
  HeadlessTerminal& Wheel(int row, int column, int notches);
  // Presses button 1 at one cell, moves to another and releases it there.
  HeadlessTerminal& Drag(int from_row, int from_column, int to_row, int to_column);
  HeadlessTerminal& Advance(int ms);
  // Runs `step` when the script reaches this point (checks mid-scenario).
  HeadlessTerminal& Then(std::function<void(HeadlessTerminal&)> step);
  std::size_t pending_steps() const { return script_.size(); }

  // --- the screen ---
  // The screen as UTF-8 text, 25 lines joined by "\n" (trailing blanks kept).
  std::string ScreenText() const;
  // Row `row` as code page 437 bytes.
  std::string Row(int row) const { return screen_.RowText(row); }
  const Cell& At(int row, int column) const { return screen_.At(row, column); }
  bool Shows(std::string_view cp437_text) const;
  // The screen text before each step, in order.
  const std::vector<std::string>& snapshots() const { return snapshots_; }
  int bells() const { return bells_; }
  int presents() const { return presents_; }
  bool suspended() const { return suspended_; }

  // --- Terminal ---
  void Present(const Canvas& canvas) override;
  InputEvent Wait(int timeout_ms) override;
  void Bell() override { ++bells_; }
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }
  void Shutdown() override {}

 private:
  struct Step {
    InputEvent event;
    int advance_ms = 0;  // > 0: an Advance step
    std::function<void(HeadlessTerminal&)> call;
  };
  HeadlessTerminal& Push(Step step);
  ManualClock& clock_;
  std::deque<Step> script_;
  Canvas screen_;
  std::vector<std::string> snapshots_;
  int bells_ = 0;
  int presents_ = 0;
  bool suspended_ = false;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_HEADLESS_TERMINAL_H_
