#ifndef KESTO_PLATFORM_KEY_DECODER_H_
#define KESTO_PLATFORM_KEY_DECODER_H_

// The terminal's input bytes read as keys and mouse reports, without curses:
// UTF-8 characters, the control keys, Alt as ESC + key, the cursor, editing
// and function keys in their xterm, VT220, rxvt, VT100 application keypad and
// Linux console forms (with xterm's modifier parameter, rxvt's modifier
// finals), SGR and X10 mouse reports, and the in-band size reports. Any other
// escape sequence, and a string the terminal sends (OSC, DCS), is taken whole
// and refused, so none of it reaches a box as text. A letter code page 437
// lacks comes as its nearest letter ("Ł" as "L"); Ctrl-C is Esc. A pure
// function: bytes in, one event out.

#include <cstddef>
#include <string_view>

#include "platform/terminal/input_event.h"

namespace kesto::platform {

struct DecodedInput {
  InputEvent event;        // kind kNone: nothing for the forms (see below)
  std::size_t length = 0;  // bytes taken; 0: an incomplete sequence, wait for more
  bool refused = false;    // a character with no code page 437 form, or garbage
};

// Decodes the event at the start of `bytes`. While `more_may_follow`, a
// prefix of a longer sequence (a lone ESC, "ESC [", half a UTF-8 character)
// takes nothing, so that the caller reads on; without it, a lone ESC is the
// Escape key, ESC + a character that starts no sequence is that key with Alt,
// and an unfinished sequence is dropped as refused. Mouse reports come back
// as the raw button events kMouseDown, kMouseDrag and kMouseUp of the left
// button at 0-based terminal row and column, and kWheel for a notch of the
// wheel (other buttons take their bytes and give kNone); an in-band size report gives kResize with the
// new size in row (lines) and column (columns).
DecodedInput DecodeInput(std::string_view bytes, bool more_may_follow);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_KEY_DECODER_H_
