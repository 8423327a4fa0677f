// The terminal's raw input decoded: a table of byte sequences as terminals
// send them, each with the event it is.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::platform {
namespace {

using Kind = InputEvent::Kind;

// One row of the table: the bytes as they arrive and the event they must give. The fields for a
// mouse position or a size come last with defaults, so key rows can leave them out.
struct Case {
  const char* what;
  std::string bytes;
  Kind kind;
  // A wheel report uses this for its direction: -1 is up and 1 is down.
  int code;       // key code (keys)
  int modifiers;  // kShift | kCtrl | kAlt
  // Mouse positions count from 0, though terminals send them from 1. Sizes are kept as sent, so
  // "8;25;80t" stays 25 rows by 80 columns.
  int row = 0;    // mouse and resize
  int column = 0;
};

// Added to a failed check so the whole result can be seen at once. A length of 0 without "refused"
// means the decoder is waiting for more bytes.
std::string Describe(const DecodedInput& d) {
  return "kind " + std::to_string(static_cast<int>(d.event.kind)) + " code " +
         std::to_string(d.event.code) + " modifiers " + std::to_string(d.event.modifiers) +
         " at " + std::to_string(d.event.row) + "," + std::to_string(d.event.column) +
         " length " + std::to_string(d.length) + (d.refused ? " refused" : "");
}

TEST(KeyDecoderTest, EachSequenceIsItsEventAndTakesAllItsBytes) {
  // Literals such as "\x1b" "a" are split because a hex escape takes in each hex digit that
  // follows, so "\x1ba" would be a single escape. In xterm sequences the modifier number is 1 plus
  // Shift 1, Alt 2 and Ctrl 4: "1;6D" has 6 - 1 = 5, which is Ctrl and Shift with Left. The rxvt
  // forms mark modifiers by the final byte instead: '^' for Ctrl, '$' for Shift, '@' for both.
  const std::vector<Case> cases = {
      // Characters and control keys.
      {"letter", "a", Kind::kKey, 'a', 0},
      {"digit", "7", Kind::kKey, '7', 0},
      {"UTF-8 e acute as its code page 437 byte", "\xC3\xA9", Kind::kKey, 0x82, 0},
      {"UTF-8 box corner", "\xE2\x94\x8C", Kind::kKey, 0xDA, 0},
      {"Enter (CR)", "\r", Kind::kKey, key::kEnter, 0},
      {"Enter (LF)", "\n", Kind::kKey, key::kEnter, 0},
      {"Tab", "\t", Kind::kKey, key::kTab, 0},
      {"Backspace (DEL)", "\x7F", Kind::kKey, key::kBackspace, 0},
      {"Backspace (BS)", "\b", Kind::kKey, key::kBackspace, 0},
      {"Ctrl-C is Esc", "\x03", Kind::kKey, key::kEscape, 0},
      // Letters code page 437 lacks: the nearest letter, never dropped.
      {"L with stroke", "\xC5\x81", Kind::kKey, 'L', 0},
      {"l with stroke", "\xC5\x82", Kind::kKey, 'l', 0},
      {"o with double acute", "\xC5\x91", Kind::kKey, 'o', 0},
      {"S with caron", "\xC5\xA0", Kind::kKey, 'S', 0},
      {"A with tilde", "\xC3\x83", Kind::kKey, 'A', 0},
      {"o with stroke", "\xC3\xB8", Kind::kKey, 'o', 0},
      {"s with comma below", "\xC8\x99", Kind::kKey, 's', 0},
      {"the euro sign", "\xE2\x82\xAC", Kind::kKey, 'E', 0},
      {"a right single quote", "\xE2\x80\x99", Kind::kKey, '\'', 0},
      // Alt letters: ESC + letter.
      {"Alt+a", "\x1b" "a", Kind::kKey, 'a', kAlt},
      {"Alt+Y", "\x1bY", Kind::kKey, 'Y', kAlt},
      {"Alt+d", "\x1b" "d", Kind::kKey, 'd', kAlt},
      {"Alt+digit", "\x1b" "3", Kind::kKey, '3', kAlt},
      {"Alt+Enter", "\x1b\r", Kind::kKey, key::kEnter, kAlt},
      // Cursor keys, normal and application mode, with modifiers.
      {"Up", "\x1b[A", Kind::kKey, key::kUp, 0},
      {"Down", "\x1b[B", Kind::kKey, key::kDown, 0},
      {"Right", "\x1b[C", Kind::kKey, key::kRight, 0},
      {"Left", "\x1b[D", Kind::kKey, key::kLeft, 0},
      {"Up, application mode", "\x1bOA", Kind::kKey, key::kUp, 0},
      {"Left, application mode", "\x1bOD", Kind::kKey, key::kLeft, 0},
      {"Shift+Up", "\x1b[1;2A", Kind::kKey, key::kUp, kShift},
      {"Ctrl+Right", "\x1b[1;5C", Kind::kKey, key::kRight, kCtrl},
      {"Alt+Down", "\x1b[1;3B", Kind::kKey, key::kDown, kAlt},
      {"Ctrl+Shift+Left", "\x1b[1;6D", Kind::kKey, key::kLeft, kCtrl | kShift},
      {"Shift+Tab", "\x1b[Z", Kind::kKey, key::kShiftTab, kShift},
      // Editing and paging keys.
      {"Home (xterm)", "\x1b[H", Kind::kKey, key::kHome, 0},
      {"End (xterm)", "\x1b[F", Kind::kKey, key::kEnd, 0},
      {"Home (application mode)", "\x1bOH", Kind::kKey, key::kHome, 0},
      {"End (application mode)", "\x1bOF", Kind::kKey, key::kEnd, 0},
      {"Home (VT220)", "\x1b[1~", Kind::kKey, key::kHome, 0},
      {"End (VT220)", "\x1b[4~", Kind::kKey, key::kEnd, 0},
      {"Home (rxvt)", "\x1b[7~", Kind::kKey, key::kHome, 0},
      {"End (rxvt)", "\x1b[8~", Kind::kKey, key::kEnd, 0},
      {"Shift+Home", "\x1b[1;2H", Kind::kKey, key::kHome, kShift},
      {"Insert", "\x1b[2~", Kind::kKey, key::kInsert, 0},
      {"Delete", "\x1b[3~", Kind::kKey, key::kDelete, 0},
      {"PgUp", "\x1b[5~", Kind::kKey, key::kPageUp, 0},
      {"PgDn", "\x1b[6~", Kind::kKey, key::kPageDown, 0},
      {"Ctrl+PgDn", "\x1b[6;5~", Kind::kKey, key::kPageDown, kCtrl},
      {"Ctrl+Home (VT220)", "\x1b[1;5~", Kind::kKey, key::kHome, kCtrl},
      {"Shift+End (VT220)", "\x1b[4;2~", Kind::kKey, key::kEnd, kShift},
      {"Ctrl+Home (rxvt)", "\x1b[7^", Kind::kKey, key::kHome, kCtrl},
      {"Shift+End (rxvt)", "\x1b[8$", Kind::kKey, key::kEnd, kShift},
      {"Ctrl+Shift+Home (rxvt)", "\x1b[7@", Kind::kKey, key::kHome, kCtrl | kShift},
      {"Shift+PgUp (rxvt)", "\x1b[5$", Kind::kKey, key::kPageUp, kShift},
      {"Ctrl+Delete (rxvt)", "\x1b[3^", Kind::kKey, key::kDelete, kCtrl},
      {"Ctrl+End (xterm)", "\x1b[1;5F", Kind::kKey, key::kEnd, kCtrl},
      {"Alt+Home (xterm)", "\x1b[1;3H", Kind::kKey, key::kHome, kAlt},
      {"Ctrl+Home (application mode, older xterm)", "\x1bO5H", Kind::kKey, key::kHome, kCtrl},
      {"Shift+End (application mode)", "\x1bO1;2F", Kind::kKey, key::kEnd, kShift},
      {"Ctrl+Up (application mode)", "\x1bO5A", Kind::kKey, key::kUp, kCtrl},
      {"Shift+Up (rxvt)", "\x1b[a", Kind::kKey, key::kUp, kShift},
      {"Shift+Left (rxvt)", "\x1b[d", Kind::kKey, key::kLeft, kShift},
      {"Ctrl+Down (rxvt)", "\x1bOb", Kind::kKey, key::kDown, kCtrl},
      {"Ctrl+Right (rxvt)", "\x1bOc", Kind::kKey, key::kRight, kCtrl},
      {"keypad 7, application mode", "\x1bOw", Kind::kKey, '7', 0},
      {"keypad 0, application mode", "\x1bOp", Kind::kKey, '0', 0},
      {"keypad minus, application mode", "\x1bOm", Kind::kKey, '-', 0},
      // Function keys.
      {"F1 (xterm)", "\x1bOP", Kind::kKey, key::kF1, 0},
      {"F4 (xterm)", "\x1bOS", Kind::kKey, key::kF1 + 3, 0},
      {"Shift+F1", "\x1b[1;2P", Kind::kKey, key::kF1, kShift},
      {"F1 (VT220)", "\x1b[11~", Kind::kKey, key::kF1, 0},
      {"F5", "\x1b[15~", Kind::kKey, key::kF1 + 4, 0},
      {"F6", "\x1b[17~", Kind::kKey, key::kF1 + 5, 0},
      {"F10", "\x1b[21~", Kind::kKey, key::kF1 + 9, 0},
      {"F12", "\x1b[24~", Kind::kKey, key::kF1 + 11, 0},
      {"Ctrl+F5", "\x1b[15;5~", Kind::kKey, key::kF1 + 4, kCtrl},
      {"Shift+F3 (application mode, older xterm)", "\x1bO2R", Kind::kKey, key::kF1 + 2, kShift},
      {"Ctrl+F2 (application mode)", "\x1bO1;5Q", Kind::kKey, key::kF1 + 1, kCtrl},
      {"Ctrl+F1 (rxvt)", "\x1b[11^", Kind::kKey, key::kF1, kCtrl},
      {"Shift+F3 (rxvt)", "\x1b[25~", Kind::kKey, key::kF1 + 2, kShift},
      {"Shift+F10 (rxvt)", "\x1b[34~", Kind::kKey, key::kF1 + 9, kShift},
      {"Shift+F5 (rxvt)", "\x1b[15$", Kind::kKey, key::kF1 + 4, kShift},
      {"F1 (Linux console)", "\x1b[[A", Kind::kKey, key::kF1, 0},
      {"F5 (Linux console)", "\x1b[[E", Kind::kKey, key::kF1 + 4, 0},
      {"keypad Enter", "\x1bOM", Kind::kKey, key::kEnter, 0},
      // Mouse reports, SGR: ESC [ < button ; x ; y M (press, motion) or m.
      {"SGR press", "\x1b[<0;10;5M", Kind::kMouseDown, 0, 0, 4, 9},
      {"SGR motion with the button held", "\x1b[<32;12;6M", Kind::kMouseDrag, 0, 0, 5, 11},
      {"SGR release", "\x1b[<0;10;5m", Kind::kMouseUp, 0, 0, 4, 9},
      {"SGR press with Ctrl", "\x1b[<16;1;1M", Kind::kMouseDown, 0, kCtrl, 0, 0},
      {"SGR press far right", "\x1b[<0;300;200M", Kind::kMouseDown, 0, 0, 199, 299},
      {"SGR right button", "\x1b[<2;10;5M", Kind::kNone, 0, 0},
      {"SGR wheel up", "\x1b[<64;10;5M", Kind::kWheel, -1, 0, 4, 9},
      {"SGR wheel down", "\x1b[<65;10;5M", Kind::kWheel, 1, 0, 4, 9},
      {"SGR wheel sideways", "\x1b[<66;10;5M", Kind::kNone, 0, 0},
      {"X10 wheel down", "\x1b[M" "a*%", Kind::kWheel, 1, 0, 4, 9},
      // X10: ESC [ M, then button, x and y each plus 32.
      {"X10 press", "\x1b[M" " *%", Kind::kMouseDown, 0, 0, 4, 9},
      {"X10 release", "\x1b[M#*%", Kind::kMouseUp, 0, 0, 4, 9},
      // Size reports (in-band resize and the answer to CSI 18 t).
      {"in-band resize", "\x1b[48;30;100;600;1000t", Kind::kResize, 0, 0, 30, 100},
      {"size report", "\x1b[8;25;80t", Kind::kResize, 0, 0, 25, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Passing true makes the test stricter: a complete sequence must be recognised at once,
    // without waiting to see whether more bytes come.
    DecodedInput d = DecodeInput(c.bytes, /*more_may_follow=*/true);
    EXPECT_EQ(d.length, c.bytes.size()) << Describe(d);
    // Rows of kind kNone, such as the right button, are checked here too. They are known sequences
    // that cause no event, which differs from refused garbage.
    EXPECT_FALSE(d.refused) << Describe(d);
    EXPECT_EQ(d.event.kind, c.kind) << Describe(d);
    if (c.kind == Kind::kKey) {
      EXPECT_EQ(d.event.code, c.code) << Describe(d);
      EXPECT_EQ(d.event.modifiers, c.modifiers) << Describe(d);
    } else if (c.kind != Kind::kNone) {
      // The code is compared for the wheel alone among these kinds, as it carries the direction
      // there.
      if (c.kind == Kind::kWheel) {
        EXPECT_EQ(d.event.code, c.code) << Describe(d);
      }
      // SGR "0;10;5" is x 10, y 5, hence row 4, column 9. In the X10 form '*' is 42 and '%' is 37;
      // less 32 they give the same 10 and 5. Its button byte works alike: 'a' is 97, and 97 - 32 =
      // 65 is wheel down, while '#' gives 3, a release.
      EXPECT_EQ(d.event.row, c.row) << Describe(d);
      EXPECT_EQ(d.event.column, c.column) << Describe(d);
      EXPECT_EQ(d.event.modifiers, c.modifiers) << Describe(d);
    }
  }
}

TEST(KeyDecoderTest, ASequenceTakesOnlyItsOwnBytes) {
  // Five inputs run together with nothing between them: Up, x, Alt+d, a mouse press and an e
  // acute. A decoder that took a byte too many or too few would spoil the entry after it.
  const std::string input = "\x1b[Ax\x1b" "d\x1b[<0;2;3M\xC3\xA9";
  std::vector<std::string> seen;
  std::string rest = input;
  while (!rest.empty()) {
    DecodedInput d = DecodeInput(rest, true);
    // A length of 0 would erase nothing and loop for ever, so this has to stop the test at once.
    ASSERT_GT(d.length, 0u);
    seen.push_back(std::to_string(static_cast<int>(d.event.kind)) + ":" +
                   std::to_string(d.event.code) + ":" + std::to_string(d.event.modifiers));
    rest.erase(0, d.length);
  }
  // The entries are kind, code and modifiers as plain numbers, so changing the values of the enums
  // or key constants changes this list. For example "1:100:4" is a key, 'd', with Alt, and
  // "1:130:0" is 0x82, the code page 437 byte for e acute.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:256:0", "1:120:0", "1:100:4", "2:0:0", "1:130:0"}));
}

TEST(KeyDecoderTest, SequencesOfNoKeyLeaveNoTextBehind) {
  // What a box would be typed: the characters among unknown sequences.
  const std::string input =
      "a\x1b[E" "b\x1b[1;5E" "c\x1b[27;5;13~" "d\x1b]11;rgb:0/0/0\a" "e\x1bOE" "f\x1b[200~" "g";
  // Collects what a text box would receive. If part of an unknown sequence were taken for typing,
  // stray characters such as "rgb" from the colour reply would show up between the letters.
  std::string typed;
  std::string rest = input;
  while (!rest.empty()) {
    DecodedInput d = DecodeInput(rest, true);
    ASSERT_GT(d.length, 0u) << rest;
    // The kind is tested first, since a refused sequence gives kNone and its code is no character.
    // Keys such as the arrows are left out by IsCharacter.
    if (d.event.kind == Kind::kKey && key::IsCharacter(d.event.code)) typed += static_cast<char>(d.event.code);
    rest.erase(0, d.length);
  }
  EXPECT_EQ(typed, "abcdefg");
}

TEST(KeyDecoderTest, APrefixWaitsForMoreAndStandsAloneWhenNoMoreComes) {
  // Each prefix is decoded twice: once while more bytes may follow and once when none will. The
  // alone_ fields describe the second result.
  struct Prefix {
    const char* what;
    std::string bytes;
    Kind alone_kind;  // once nothing more comes
    int alone_code;
    int alone_modifiers;
  };
  const Prefix prefixes[] = {
      {"lone ESC: the Escape key", "\x1b", Kind::kKey, key::kEscape, 0},
      {"ESC [: Alt+[", "\x1b[", Kind::kKey, '[', kAlt},
      {"ESC O: Alt+O", "\x1bO", Kind::kKey, 'O', kAlt},
      {"half a CSI", "\x1b[1;", Kind::kNone, 0, 0},
      {"half an SGR report", "\x1b[<0;10", Kind::kNone, 0, 0},
      {"half an X10 report", "\x1b[M ", Kind::kNone, 0, 0},
      {"half an SS3 key with its modifier", "\x1bO5", Kind::kNone, 0, 0},
      {"half an OSC reply", "\x1b]11;rgb:00", Kind::kNone, 0, 0},
      {"half a UTF-8 character", "\xC3", Kind::kNone, 0, 0},
  };
  for (const Prefix& p : prefixes) {
    SCOPED_TRACE(p.what);
    DecodedInput waiting = DecodeInput(p.bytes, true);
    // Zero length without a refusal tells the caller to keep the bytes and call again with more.
    // Taking Escape at once here would break up an arrow key whose bytes arrive in two reads.
    EXPECT_EQ(waiting.length, 0u);
    EXPECT_FALSE(waiting.refused);
    // With nothing more to come, the decoder must use up the whole prefix, or the input would
    // stall on it. "\x1b[" then takes two bytes and is Alt+[, while "\x1b[1;" takes four and gives
    // no event.
    DecodedInput alone = DecodeInput(p.bytes, false);
    EXPECT_EQ(alone.length, p.bytes.size());
    EXPECT_EQ(alone.event.kind, p.alone_kind);
    // A prefix that makes no key on its own is dropped as refused; the three that do make a key
    // are not.
    EXPECT_EQ(alone.refused, p.alone_kind == Kind::kNone);
    EXPECT_EQ(alone.event.code, p.alone_code);
    EXPECT_EQ(alone.event.modifiers, p.alone_modifiers);
  }
}

TEST(KeyDecoderTest, GarbageIsRefusedAndNeverStallsTheInput) {
  struct Garbage {
    const char* what;
    std::string bytes;
    // How many bytes the refusal takes, which is the full sequence except in two rows. The control
    // byte inside a CSI is left to be decoded by itself, so 3 of 4 bytes go, and of the overlong
    // pair just the first byte goes.
    std::size_t length;
  };
  const Garbage cases[] = {
      {"unknown CSI final", "\x1b[5X", 4},
      {"unknown tilde number", "\x1b[99~", 5},
      {"number before a cursor key", "\x1b[2A", 4},
      {"unknown SS3 final", "\x1bOz", 3},
      {"SGR report with two numbers", "\x1b[<0;10M", 8},
      {"a control byte inside a CSI", "\x1b[1\x01", 3},
      {"stray continuation byte", "\x80", 1},
      {"overlong UTF-8", "\xC0\xAF", 1},
      {"UTF-8 with no code page 437 form nor a nearest letter", "\xE4\xB8\xAD", 3},
      // Whole sequences of no key: none of their bytes is typing.
      {"keypad 5 (xterm)", "\x1b[E", 3},
      {"Ctrl+keypad 5 (xterm)", "\x1b[1;5E", 6},
      {"keypad 5 (application mode)", "\x1bOE", 3},
      {"focus in", "\x1b[I", 3},
      {"bracketed paste start", "\x1b[200~", 6},
      {"xterm modifyOtherKeys", "\x1b[27;5;13~", 10},
      {"CSI u key", "\x1b[13;5u", 7},
      {"an intermediate byte", "\x1b[2 q", 5},
      {"a device attributes reply", "\x1b[?64;1;2c", 10},
      {"a mode report reply with '$'", "\x1b[?1;2$y", 8},
      {"an unknown Linux console key", "\x1b[[Z", 4},
      {"an OSC colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\a", 24},
      {"an OSC reply ended by ESC \\", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", 25},
      {"a DCS reply", "\x1bP1$r0m\x1b\\", 9},
      {"a huge number", "\x1b[99999999999999999999~", 23},
  };
  for (const Garbage& g : cases) {
    SCOPED_TRACE(g.what);
    // True is passed here as well: these bytes must be refused straight away, not held back as a
    // possible prefix. The number of twenty nines does not fit in 64 bits, and it must still end
    // at its '~' without turning into some valid key number.
    DecodedInput d = DecodeInput(g.bytes, true);
    EXPECT_TRUE(d.refused);
    EXPECT_EQ(d.length, g.length);
    EXPECT_EQ(d.event.kind, Kind::kNone);
  }
}

TEST(KeyDecoderTest, ESCBeforeESCIsTheEscapeKey) {
  // A second ESC settles the first one without waiting, although more input may follow. One byte
  // is taken, and "\x1b[A" is left for the next call, which reads it as Up.
  DecodedInput d = DecodeInput("\x1b\x1b[A", true);
  EXPECT_EQ(d.length, 1u);
  EXPECT_EQ(d.event.code, key::kEscape);
  EXPECT_EQ(d.event.modifiers, 0);
}

}  // namespace
}  // namespace kesto::platform
