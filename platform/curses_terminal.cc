/*
 * Shows a Canvas of character cells on an ncurses screen and turns keys and mouse reports into
 * InputEvents. The constructor takes over the terminal; Present then sends just the cells that
 * differ from last_, the copy of the previous picture, and Wait reads one input and passes it to
 * ReadMouse or TranslateKey. Present centres the picture with offset_row_ and offset_column_,
 * which ReadMouse subtracts again. Code that wipes the screen must also clear have_last_, or the
 * next Present would skip cells that are no longer there.
 */
#include "platform/curses_terminal.h"

#ifndef _XOPEN_SOURCE_EXTENDED
// Must be defined before ncurses.h is included, or the wide-character calls used below (get_wch,
// setcchar, mvadd_wch) may not be declared.
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <ncurses.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/terminal_hooks.h"

namespace kesto::platform {
namespace {

// PC colour number -> curses colour number (PC blue is curses 4, PC red 1...).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Mouse motion with a button held is only reported in this xterm mode.
constexpr const char* kMouseDragOn = "\033[?1002h";
constexpr const char* kMouseDragOff = "\033[?1002l";

// These sequences bypass curses and hold no newline, so without the flush they could sit in the
// stdout buffer.
void WriteControl(const char* sequence) {
  std::fputs(sequence, stdout);
  std::fflush(stdout);
}

// Puts the terminal back first, then raises the same signal with its default action, so the parent
// process still sees a death by that signal and not a normal exit.
extern "C" void OnTerminatingSignal(int sig) {
  RestoreTerminalForExit();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

int ModifiersFromDigit(char digit) {
  // xterm's modifier parameter: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift...
  int m = digit - '1';
  // The digit less one is a bit set: '7' gives 6, binary 110, which is Alt and Ctrl.
  int result = 0;
  if (m & 1) result |= kShift;
  if (m & 2) result |= kAlt;
  if (m & 4) result |= kCtrl;
  return result;
}

}  // namespace

CursesTerminal::CursesTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    FatalExit(std::string(ProgramName()) + ": needs a terminal (standard input and output)");
  // Has to come before initscr, because ncurses takes the character encoding from the locale.
  std::setlocale(LC_ALL, "");
  if (!initscr()) FatalExit(std::string(ProgramName()) + ": cannot start the terminal");
  active_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Wait 25 ms after an ESC byte for the rest of a key sequence; a longer delay would make the
  // Escape key itself feel slow.
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    start_color();
    has_colour_ = true;
    // All 16 x 16 colour combinations need 256 pairs, and pair 0 is reserved for the terminal's
    // default, hence 257.
    colours16_ = COLORS >= 16 && COLOR_PAIRS >= 257;
  }
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED |
                REPORT_MOUSE_POSITION,
            nullptr);
  mouseinterval(200);
  WriteControl(kMouseDragOn);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) std::signal(sig, OnTerminatingSignal);
}

CursesTerminal::~CursesTerminal() { Shutdown(); }

void CursesTerminal::Shutdown() {
  // Makes a second call harmless, such as the destructor's after an explicit Shutdown.
  if (!active_) return;
  active_ = false;
  WriteControl(kMouseDragOff);
  curs_set(1);
  endwin();
}

void CursesTerminal::Suspend() {
  if (!active_) return;
  // Dragging reports must be off before another program gets the terminal, or mouse movement would
  // reach it as stray input.
  WriteControl(kMouseDragOff);
  // Saves the curses terminal modes that reset_prog_mode brings back in Resume, so it has to run
  // before endwin.
  def_prog_mode();
  endwin();
}

void CursesTerminal::Resume() {
  if (!active_) return;
  reset_prog_mode();
  WriteControl(kMouseDragOn);
  clear();
  // The other program may have written anywhere, so last_ no longer describes the screen and the
  // next Present draws every cell.
  have_last_ = false;
  refresh();
}

void CursesTerminal::Bell() { beep(); }

// Gives the curses pair for two PC colours, creating it on first use and remembering it in pairs_.
// Without 16 colours both numbers are cut to 0-7 before the lookup, so light red (12) and red (4)
// share a pair.
short CursesTerminal::PairFor(int fg, int bg) {
  if (!has_colour_) return 0;
  if (!colours16_) {
    fg &= 7;
    bg &= 7;
  }
  auto key = std::make_pair(fg, bg);
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  // When the pairs run out, further combinations are drawn in the default pair 0; pairs already
  // made stay valid.
  if (next_pair_ >= COLOR_PAIRS || next_pair_ >= 32767) return 0;
  // The low three bits are mapped and the bright bit is added back: light red 12 has low bits 4,
  // which map to curses red 1, and 1 + 8 gives 9.
  short curses_fg = static_cast<short>(kPcToCurses[fg & 7] + (fg & 8));
  short curses_bg = static_cast<short>(kPcToCurses[bg & 7] + (bg & 8));
  init_pair(next_pair_, curses_fg, curses_bg);
  pairs_[key] = next_pair_;
  return next_pair_++;
}

bool CursesTerminal::Fits() const { return LINES >= kScreenRows && COLS >= kScreenColumns; }

void CursesTerminal::DrawTooSmall() {
  erase();
  mvaddstr(0, 0, "The terminal is too small: KESTO needs 80 columns and 25 lines.");
  mvaddstr(1, 0, "Please make the window larger.");
  refresh();
}

void CursesTerminal::Present(const Canvas& canvas) {
  if (!active_) return;
  if (!Fits()) {
    DrawTooSmall();
    have_last_ = false;
    return;
  }
  int off_r = (LINES - kScreenRows) / 2, off_c = (COLS - kScreenColumns) / 2;
  // The window size changed, so the picture moves. In a window 100 columns wide, an 80-column
  // picture starts at column 10. The old copy is erased and everything is drawn again at the new
  // place.
  if (off_r != offset_row_ || off_c != offset_column_) {
    offset_row_ = off_r;
    offset_column_ = off_c;
    erase();
    have_last_ = false;
  }
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = canvas.At(r, c);
      if (have_last_ && last_.At(r, c) == cell) continue;
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
      attr_t attrs = A_NORMAL;
      // With 8 colours PairFor has dropped the bright bit, so bold stands in for it on the
      // foreground; a bright background is shown as its dark form.
      if (has_colour_ && !colours16_ && (cell.fg & 8)) attrs |= A_BOLD;
      cchar_t cc;
      setcchar(&cc, text, attrs, PairFor(cell.fg, cell.bg), nullptr);
      mvadd_wch(offset_row_ + r, offset_column_ + c, &cc);
    }
  }
  last_ = canvas;
  have_last_ = true;
  // A negative cursor_row means that the picture has no visible cursor.
  if (canvas.cursor_row >= 0) {
    curs_set(1);
    move(offset_row_ + canvas.cursor_row, offset_column_ + canvas.cursor_column);
  } else {
    curs_set(0);
  }
  refresh();
}

InputEvent CursesTerminal::ReadMouse() {
  MEVENT ev;
  InputEvent event;
  if (getmouse(&ev) != OK) return event;
  // From window to canvas coordinates. The result can be negative or past the edge when the
  // pointer is in the margin around the picture.
  event.row = ev.y - offset_row_;
  event.column = ev.x - offset_column_;
  if (ev.bstate & BUTTON_SHIFT) event.modifiers |= kShift;
  if (ev.bstate & BUTTON_CTRL) event.modifiers |= kCtrl;
  if (ev.bstate & BUTTON_ALT) event.modifiers |= kAlt;
  bool inside = event.row >= 0 && event.row < kScreenRows && event.column >= 0 &&
                event.column < kScreenColumns;
  if (ev.bstate & BUTTON1_DOUBLE_CLICKED) {
    event.kind = InputEvent::Kind::kDoubleClick;
  } else if (ev.bstate & BUTTON1_CLICKED) {
    event.kind = InputEvent::Kind::kClick;
  } else if (ev.bstate & BUTTON1_PRESSED) {
    // Remembered so that the release can be told apart as a click or the end of a drag.
    press_row_ = event.row;
    press_column_ = event.column;
    dragged_ = false;
    event.kind = InputEvent::Kind::kMouseDown;
  } else if (ev.bstate & BUTTON1_RELEASED) {
    // A click needs a release on the same cell with no drag between, so going away and coming back
    // to the starting cell gives kMouseUp.
    bool click = !dragged_ && event.row == press_row_ && event.column == press_column_;
    event.kind = click ? InputEvent::Kind::kClick : InputEvent::Kind::kMouseUp;
    press_row_ = press_column_ = -1;
    return event;  // a release ends a drag wherever it happens
  } else if (ev.bstate & REPORT_MOUSE_POSITION) {
    // Movement counts only after a press; a release sets press_row_ to -1.
    if (press_row_ < 0) return InputEvent{};
    dragged_ = true;
    event.kind = InputEvent::Kind::kMouseDrag;
    return event;
  }
  if (!inside) return InputEvent{};
  return event;
}

InputEvent CursesTerminal::TranslateKey(int result, unsigned wide) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKey;
  // Key codes and characters share numbers: 259 is KEY_UP as a key code but the letter U+0103 as a
  // character. Only the result of get_wch tells them apart.
  if (result == KEY_CODE_YES) {
    switch (wide) {
      case KEY_UP: event.code = key::kUp; break;
      case KEY_DOWN: event.code = key::kDown; break;
      case KEY_LEFT: event.code = key::kLeft; break;
      case KEY_RIGHT: event.code = key::kRight; break;
      case KEY_SR: event.code = key::kUp; event.modifiers = kShift; break;
      case KEY_SF: event.code = key::kDown; event.modifiers = kShift; break;
      case KEY_SLEFT: event.code = key::kLeft; event.modifiers = kShift; break;
      case KEY_SRIGHT: event.code = key::kRight; event.modifiers = kShift; break;
      case KEY_PPAGE: event.code = key::kPageUp; break;
      case KEY_NPAGE: event.code = key::kPageDown; break;
      case KEY_SPREVIOUS: event.code = key::kPageUp; event.modifiers = kShift; break;
      case KEY_SNEXT: event.code = key::kPageDown; event.modifiers = kShift; break;
      case KEY_HOME: event.code = key::kHome; break;
      case KEY_END: event.code = key::kEnd; break;
      case KEY_SHOME: event.code = key::kHome; event.modifiers = kShift; break;
      case KEY_SEND: event.code = key::kEnd; event.modifiers = kShift; break;
      case KEY_IC: event.code = key::kInsert; break;
      case KEY_DC: event.code = key::kDelete; break;
      case KEY_BTAB: event.code = key::kShiftTab; event.modifiers = kShift; break;
      case KEY_BACKSPACE: event.code = key::kBackspace; break;
      case KEY_ENTER: event.code = key::kEnter; break;
      default:
        // Relies on the key::kF1 codes being consecutive: F3 is KEY_F(1) + 2 and becomes kF1 + 2.
        if (wide >= static_cast<unsigned>(KEY_F(1)) && wide <= static_cast<unsigned>(KEY_F(12))) {
          event.code = key::kF1 + static_cast<int>(wide - KEY_F(1));
          break;
        }
        {
          // Modified navigation keys arrive as extended codes named kUP5,
          // kNXT3 and so on: the digit is xterm's modifier parameter.
          const char* name = keyname(static_cast<int>(wide));
          std::string n = name ? name : "";
          static const std::pair<const char*, int> kNames[] = {
              {"kUP", key::kUp},     {"kDN", key::kDown},      {"kLFT", key::kLeft},
              {"kRIT", key::kRight}, {"kNXT", key::kPageDown}, {"kPRV", key::kPageUp},
              {"kHOM", key::kHome},  {"kEND", key::kEnd},      {"kDC", key::kDelete}};
          for (const auto& [prefix, code] : kNames) {
            std::size_t len = std::strlen(prefix);
            // The name must be the prefix plus exactly one digit. "kUP5" matches "kUP" with digit
            // 5, which is Ctrl; a plain "kUP" is refused.
            if (n.size() == len + 1 && n.compare(0, len, prefix) == 0 && n[len] >= '2' &&
                n[len] <= '8') {
              event.code = code;
              event.modifiers = ModifiersFromDigit(n[len]);
              return event;
            }
          }
        }
        return InputEvent{};
    }
    return event;
  }
  switch (wide) {
    // Terminals differ in the byte they send for Backspace (127 or 8) and for Enter (13 or 10), so
    // both forms are accepted.
    case 127:
    case 8: event.code = key::kBackspace; return event;
    case 9: event.code = key::kTab; return event;
    case 10:
    case 13: event.code = key::kEnter; return event;
    default: break;
  }
  auto byte = UnicodeToCp437(static_cast<char32_t>(wide));
  if (!byte) {
    beep();  // no code page 437 form: the programs could not store it
    return InputEvent{};
  }
  event.code = *byte;
  return event;
}

InputEvent CursesTerminal::Wait(int timeout_ms) {
  if (!active_) return InputEvent{};
  // Set on every call, because the Alt test below leaves the timeout at 0. A negative timeout
  // waits without limit.
  timeout(timeout_ms < 0 ? -1 : timeout_ms);
  wint_t wide = 0;
  int result = get_wch(&wide);
  // ERR is also what get_wch returns when the time runs out, so the caller gets an empty event.
  if (result == ERR) return InputEvent{};
  if (result == KEY_CODE_YES && wide == KEY_RESIZE) {
    // Nothing is redrawn here: the caller gets kResize, and the next Present works out the new
    // offsets and paints the whole picture.
    have_last_ = false;
    clear();
    InputEvent event;
    event.kind = InputEvent::Kind::kResize;
    return event;
  }
  if (result == KEY_CODE_YES && wide == KEY_MOUSE) return ReadMouse();
  if (result == OK && wide == 27) {
    // ESC followed at once by another key is that key with Alt.
    timeout(0);
    wint_t next = 0;
    int r2 = get_wch(&next);
    // No further input is waiting, so it was the Escape key by itself.
    if (r2 == ERR) {
      InputEvent event;
      event.kind = InputEvent::Kind::kKey;
      event.code = key::kEscape;
      return event;
    }
    InputEvent event = TranslateKey(r2, next);
    // An input that translates to nothing stays an empty event and gets no modifier.
    if (event.kind == InputEvent::Kind::kKey) event.modifiers |= kAlt;
    return event;
  }
  return TranslateKey(result, wide);
}

}  // namespace kesto::platform
