#ifndef KESTO_PLATFORM_CURSES_TERMINAL_H_
#define KESTO_PLATFORM_CURSES_TERMINAL_H_

#include <map>
#include <string>
#include <utility>

#include "platform/terminal/canvas.h"
#include "platform/terminal/mouse_clicks.h"
#include "platform/terminal/terminal.h"

namespace kesto::platform {

// The real terminal, through ncursesw: the 80x25 canvas centred on a larger
// screen (a message and a wait for a resize on a smaller one), code page 437
// shown as Unicode, 16 colours where the terminal has them (bold for the bright
// foregrounds where it has 8), keys with Alt (ESC prefix), and mouse clicks,
// the input read raw and decoded by DecodeInput.
class CursesTerminal : public Terminal {
 public:
  // Takes the terminal (initscr). Fatal when standard input is not a terminal.
  CursesTerminal();
  ~CursesTerminal() override;

  void Present(const Canvas& canvas) override;
  InputEvent Wait(int timeout_ms) override;
  void Bell() override;
  void Suspend() override;
  void Resume() override;
  void Shutdown() override;

 private:
  short PairFor(int fg, int bg);
  bool Fits() const;
  void DrawTooSmall();
  // Reads what the terminal sent into pending_; false after the timeout, a
  // resize or the end of input.
  bool ReadInput(int timeout_ms);
  // The terminal's new size taken over (0: asked of the terminal).
  InputEvent Resized(int lines, int columns);
  // A decoded event for the forms: mouse positions on the 80x25 screen, the
  // left button's clicks.
  InputEvent Deliver(const InputEvent& decoded);

  bool active_ = false;
  bool colours16_ = false;
  bool has_colour_ = false;
  int offset_row_ = 0, offset_column_ = 0;
  std::map<std::pair<int, int>, short> pairs_;
  short next_pair_ = 1;
  Canvas last_;
  bool have_last_ = false;
  std::string pending_;  // input bytes not decoded yet
  bool input_ended_ = false;
  MouseClicks clicks_;
};

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CURSES_TERMINAL_H_
