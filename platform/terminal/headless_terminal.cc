/*
 * Plays a queued script in place of a keyboard and mouse. The builder methods append steps to one
 * queue and return the terminal so calls can be chained; Wait consumes the queue from the front,
 * one event or clock advance per return. Present only stores the canvas, and the text queries and
 * snapshots read that stored copy, so they show what was last presented.
 */
#include "platform/terminal/headless_terminal.h"

#include "platform/terminal/cp437.h"
#include "platform/terminal/event_sources.h"

namespace kesto::platform {

HeadlessTerminal::HeadlessTerminal(ManualClock& clock) : clock_(clock) {}

HeadlessTerminal& HeadlessTerminal::Push(Step step) {
  script_.push_back(std::move(step));
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Key(int code, int modifiers) {
  Step s;
  s.event.kind = InputEvent::Kind::kKey;
  s.event.code = code;
  s.event.modifiers = modifiers;
  return Push(std::move(s));
}

HeadlessTerminal& HeadlessTerminal::Type(std::string_view text) {
  // Read as unsigned so that bytes above 127 give codes 128-255 rather than negative ones.
  for (unsigned char c : text) Key(c);
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Alt(char letter) {
  return Key(static_cast<unsigned char>(letter), kAlt);
}

HeadlessTerminal& HeadlessTerminal::Click(int row, int column) {
  Step s;
  s.event.kind = InputEvent::Kind::kClick;
  s.event.row = row;
  s.event.column = column;
  return Push(std::move(s));
}

HeadlessTerminal& HeadlessTerminal::Wheel(int row, int column, int notches) {
  // Wheel(5, 10, -3) queues three steps of code -1; zero notches queue nothing.
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
    Step s;
    s.event.kind = InputEvent::Kind::kWheel;
    s.event.code = notches < 0 ? -1 : 1;
    s.event.row = row;
    s.event.column = column;
    Push(std::move(s));
  }
  return *this;
}

HeadlessTerminal& HeadlessTerminal::DoubleClick(int row, int column) {
  Step s;
  s.event.kind = InputEvent::Kind::kDoubleClick;
  s.event.row = row;
  s.event.column = column;
  return Push(std::move(s));
}

HeadlessTerminal& HeadlessTerminal::Drag(int from_row, int from_column, int to_row,
                                         int to_column) {
  auto mouse = [this](InputEvent::Kind kind, int row, int column) {
    Step s;
    s.event.kind = kind;
    s.event.row = row;
    s.event.column = column;
    Push(std::move(s));
  };
  mouse(InputEvent::Kind::kMouseDown, from_row, from_column);
  mouse(InputEvent::Kind::kMouseDrag, to_row, to_column);
  mouse(InputEvent::Kind::kMouseUp, to_row, to_column);
  return *this;
}

HeadlessTerminal& HeadlessTerminal::Advance(int ms) {
  Step s;
  // Raised to at least 1 because Wait recognises an advance step by a value above 0; a 0 would be
  // played as an empty event.
  s.advance_ms = ms > 0 ? ms : 1;
  return Push(std::move(s));
}

HeadlessTerminal& HeadlessTerminal::Then(std::function<void(HeadlessTerminal&)> step) {
  Step s;
  s.call = std::move(step);
  return Push(std::move(s));
}

void HeadlessTerminal::Present(const Canvas& canvas) {
  screen_ = canvas;
  ++presents_;
}

InputEvent HeadlessTerminal::Wait(int timeout_ms) {
  while (true) {
    // What the sources have is there before the next step is played; a step
    // that sent a datagram sees it handled by the step after it.
    if (PumpEventSources(0) > 0) return {};
    if (timeout_ms == 0) return {};  // a timer is due: let the loop fire it
    if (script_.empty()) {
      InputEvent end;
      end.kind = InputEvent::Kind::kScriptEnd;
      return end;
    }
    Step& step = script_.front();
    if (step.call) {
      // Moved out and popped before it runs, so the callback may push steps or call Wait without
      // meeting itself at the front again.
      auto call = std::move(step.call);
      script_.pop_front();
      call(*this);
      continue;
    }
    // Callback steps have already looped back, so they add no snapshot; an advance split over
    // several waits adds one per part.
    snapshots_.push_back(ScreenText());
    if (step.advance_ms > 0) {
      // A timeout shorter than the step uses up only part of it. With Advance(500) and waits of
      // 200, the clock moves 200, 200 and then 100, and the step is popped on the third. A
      // negative timeout takes the whole step at once.
      if (timeout_ms > 0 && timeout_ms < step.advance_ms) {
        clock_.AdvanceMs(timeout_ms);
        step.advance_ms -= timeout_ms;
      } else {
        clock_.AdvanceMs(step.advance_ms);
        script_.pop_front();
      }
      return {};
    }
    InputEvent event = step.event;
    script_.pop_front();
    return event;
  }
}

std::string HeadlessTerminal::ScreenText() const {
  std::string text;
  for (int r = 0; r < kScreenRows; ++r) {
    if (r) text += '\n';
    text += Cp437ToUtf8(screen_.RowText(r));
  }
  return text;
}

bool HeadlessTerminal::Shows(std::string_view cp437_text) const {
  // Rows are searched separately, so text that runs across a row end is not found.
  for (int r = 0; r < kScreenRows; ++r)
    if (screen_.RowText(r).find(cp437_text) != std::string::npos) return true;
  return false;
}

}  // namespace kesto::platform
