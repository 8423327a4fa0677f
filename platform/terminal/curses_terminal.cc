#include "platform/terminal/curses_terminal.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <fcntl.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/event_sources.h"
#include "platform/terminal/fatal.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_window.h"
#include "platform/terminal/terminal_hooks.h"
#include "platform/forms/text_layout.h"

namespace kesto::platform {
namespace {

// PC colour number -> curses colour number (PC blue is curses 4, PC red 1...).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The left button's press, motion while held and release, reported in the
// SGR form (no limit on the coordinates).
constexpr const char* kMouseDragOn = "\033[?1002h\033[?1006h";
constexpr const char* kMouseDragOff = "\033[?1006l\033[?1002l";
// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenceWaitMs = 25;

void WriteControl(const char* sequence) {
  std::fputs(sequence, stdout);
  std::fflush(stdout);
}

extern "C" void OnTerminatingSignal(int sig) {
  RestoreTerminalForExit();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// A resize arrives as SIGWINCH: the handler notes it and wakes the wait
// through a pipe of its own.
volatile std::sig_atomic_t g_resized = 0;
int g_wake_read = -1;
int g_wake_write = -1;

extern "C" void OnWindowChange(int) {
  g_resized = 1;
  if (g_wake_write >= 0) {
    int saved = errno;
    [[maybe_unused]] ssize_t ignored = write(g_wake_write, "r", 1);
    errno = saved;
  }
}

void MakeWakePipe() {
  if (g_wake_read >= 0) return;
  int fds[2];
  if (pipe(fds) != 0) FatalExit(std::string(ProgramName()) + ": cannot make a pipe");
  for (int fd : fds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_wake_read = fds[0];
  g_wake_write = fds[1];
}

}  // namespace

CursesTerminal::CursesTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    FatalExit(std::string(ProgramName()) + ": needs a terminal (standard input and output)");
  std::setlocale(LC_ALL, "");
  if (!initscr()) FatalExit(std::string(ProgramName()) + ": cannot start the terminal");
  active_ = true;
  raw();
  noecho();
  nonl();
  // The keys are read and decoded here (DecodeInput), not by curses; curses
  // must not hold back output while input waits unread.
  keypad(stdscr, FALSE);
  typeahead(-1);
  curs_set(0);
  if (has_colors()) {
    start_color();
    has_colour_ = true;
    colours16_ = COLORS >= 16 && COLOR_PAIRS >= 257;
  }
  WriteControl(kMouseDragOn);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) std::signal(sig, OnTerminatingSignal);
  MakeWakePipe();
  struct sigaction on_resize {};
  on_resize.sa_handler = OnWindowChange;
  sigemptyset(&on_resize.sa_mask);
  on_resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &on_resize, nullptr);
}

CursesTerminal::~CursesTerminal() { Shutdown(); }

void CursesTerminal::Shutdown() {
  if (!active_) return;
  active_ = false;
  WriteControl(kMouseDragOff);
  curs_set(1);
  endwin();
}

void CursesTerminal::Suspend() {
  if (!active_) return;
  WriteControl(kMouseDragOff);
  def_prog_mode();
  endwin();
}

void CursesTerminal::Resume() {
  if (!active_) return;
  reset_prog_mode();
  WriteControl(kMouseDragOn);
  clear();
  have_last_ = false;
  refresh();
}

void CursesTerminal::Bell() { beep(); }

short CursesTerminal::PairFor(int fg, int bg) {
  if (!has_colour_) return 0;
  if (!colours16_) {
    fg &= 7;
    bg &= 7;
  }
  auto key = std::make_pair(fg, bg);
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  if (next_pair_ >= COLOR_PAIRS || next_pair_ >= 32767) return 0;
  short curses_fg = static_cast<short>(kPcToCurses[fg & 7] + (fg & 8));
  short curses_bg = static_cast<short>(kPcToCurses[bg & 7] + (bg & 8));
  init_pair(next_pair_, curses_fg, curses_bg);
  pairs_[key] = next_pair_;
  return next_pair_++;
}

bool CursesTerminal::Fits() const {
  return LINES >= kFewestScreenRows && COLS >= kScreenColumns;
}

void CursesTerminal::DrawTooSmall() {
  erase();
  // Wrapped to the width there is, so that no part of it is cut off.
  const std::vector<std::string> lines = WrapText(
      "The terminal is too small: KESTO needs 80 columns and 24 lines.\nPlease make the window "
      "larger.",
      std::max(COLS, 1));
  for (int row = 0; row < static_cast<int>(lines.size()) && row < LINES; ++row)
    mvaddnstr(row, 0, lines[static_cast<std::size_t>(row)].c_str(), COLS);
  refresh();
}

void CursesTerminal::Present(const Canvas& canvas) {
  if (!active_) return;
  if (!Fits()) {
    DrawTooSmall();
    have_last_ = false;
    return;
  }
  // A terminal of fewer lines than the canvas shows a window of its rows:
  // canvas row r is terminal line r + offset_row_ (a mouse row maps back).
  const int top = VisibleTop(canvas, LINES, -offset_row_ > 0 ? -offset_row_ : 0);
  const int shown = std::min(LINES, kScreenRows);
  int off_r = LINES >= kScreenRows ? (LINES - kScreenRows) / 2 : -top;
  int off_c = (COLS - kScreenColumns) / 2;
  if (off_r != offset_row_ || off_c != offset_column_) {
    offset_row_ = off_r;
    offset_column_ = off_c;
    erase();
    have_last_ = false;
  }
  for (int r = top; r < top + shown; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = canvas.At(r, c);
      if (have_last_ && last_.At(r, c) == cell) continue;
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
      attr_t attrs = A_NORMAL;
      if (has_colour_ && !colours16_ && (cell.fg & 8)) attrs |= A_BOLD;
      cchar_t cc;
      setcchar(&cc, text, attrs, PairFor(cell.fg, cell.bg), nullptr);
      mvadd_wch(offset_row_ + r, offset_column_ + c, &cc);
    }
  }
  last_ = canvas;
  have_last_ = true;
  if (canvas.cursor_row >= 0) {
    curs_set(1);
    move(offset_row_ + canvas.cursor_row, offset_column_ + canvas.cursor_column);
  } else {
    curs_set(0);
  }
  refresh();
}

bool CursesTerminal::ReadInput(int timeout_ms) {
  // After the end of input only a resize (or the timeout) ends a wait. The
  // event sources (WSJT-X, the cluster) are served while it waits.
  std::vector<int> inputs{g_wake_read};
  if (!input_ended_) inputs.push_back(STDIN_FILENO);
  int ready = -1;
  if (!WaitForInputOrSources(inputs, timeout_ms < 0 ? -1 : timeout_ms, ready)) return false;
  if (ready == g_wake_read) {
    char drain[64];
    while (read(g_wake_read, drain, sizeof drain) > 0) {
    }
    return false;
  }
  if (ready != STDIN_FILENO) return false;
  char buffer[512];
  ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) input_ended_ = true;
  return false;
}

InputEvent CursesTerminal::Resized(int lines, int columns) {
  if (lines <= 0 || columns <= 0) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
      lines = size.ws_row;
      columns = size.ws_col;
    }
  }
  if (lines > 0 && columns > 0) resize_term(lines, columns);
  have_last_ = false;
  clear();
  InputEvent event;
  event.kind = InputEvent::Kind::kResize;
  return event;
}

InputEvent CursesTerminal::Deliver(const InputEvent& decoded) {
  using Kind = InputEvent::Kind;
  switch (decoded.kind) {
    case Kind::kResize:
      return Resized(decoded.row, decoded.column);
    case Kind::kMouseDown:
    case Kind::kMouseDrag:
    case Kind::kMouseUp: {
      InputEvent raw = decoded;
      raw.row -= offset_row_;
      raw.column -= offset_column_;
      using Clock = std::chrono::steady_clock;
      auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
          Clock::now().time_since_epoch());
      InputEvent event = clicks_.Next(raw, static_cast<std::uint64_t>(now.count()));
      bool inside = event.row >= 0 && event.row < kScreenRows && event.column >= 0 &&
                    event.column < kScreenColumns;
      // A release and a drag go to the control that has the press wherever
      // they happen; a press or click outside the screen is nobody's.
      if (!inside && event.kind != Kind::kMouseUp && event.kind != Kind::kMouseDrag)
        return InputEvent{};
      return event;
    }
    default:
      return decoded;
  }
}

InputEvent CursesTerminal::Wait(int timeout_ms) {
  if (!active_) return InputEvent{};
  if (g_resized) {
    g_resized = 0;
    return Resized(0, 0);
  }
  if (pending_.empty() && !ReadInput(timeout_ms)) {
    if (g_resized) {
      g_resized = 0;
      return Resized(0, 0);
    }
    return InputEvent{};
  }
  DecodedInput decoded = DecodeInput(pending_, true);
  // The rest of a sequence follows at once or not at all (a lone ESC is the
  // Escape key).
  while (decoded.length == 0 && !decoded.refused) {
    if (!ReadInput(kSequenceWaitMs)) {
      decoded = DecodeInput(pending_, false);
      break;
    }
    decoded = DecodeInput(pending_, true);
  }
  pending_.erase(0, decoded.length);
  // Behind the "too small" notice the operator sees no form: a key or a
  // click there would act unseen (open a form, answer a question).
  if (!Fits() && decoded.event.kind != InputEvent::Kind::kResize) return InputEvent{};
  if (decoded.refused) beep();  // e.g. no code page 437 form: it could not be stored
  return Deliver(decoded.event);
}

}  // namespace kesto::platform
