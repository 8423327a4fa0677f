#include "platform/terminal/key_decoder.h"

#include <optional>
#include <vector>

#include "platform/terminal/cp437_letters.h"

namespace kesto::platform {
namespace {

constexpr char kEsc = '\x1b';

// The keys of the escape sequences, one row each: ESC [ params final
// (number -1: the sequence carries no number, or only the modifier after
// "1;"), and ESC O final. New variants of a key are new rows.
struct CsiKey {
  char final;
  int number;
  int code;
  int modifiers;
};
constexpr CsiKey kCsiKeys[] = {
    {'A', -1, key::kUp, 0},      {'B', -1, key::kDown, 0},   {'C', -1, key::kRight, 0},
    {'D', -1, key::kLeft, 0},    {'H', -1, key::kHome, 0},   {'F', -1, key::kEnd, 0},
    {'Z', -1, key::kShiftTab, kShift},
    {'P', -1, key::kF1, 0},      {'Q', -1, key::kF1 + 1, 0}, {'R', -1, key::kF1 + 2, 0},
    {'S', -1, key::kF1 + 3, 0},
    {'~', 1, key::kHome, 0},     {'~', 2, key::kInsert, 0},  {'~', 3, key::kDelete, 0},
    {'~', 4, key::kEnd, 0},      {'~', 5, key::kPageUp, 0},  {'~', 6, key::kPageDown, 0},
    {'~', 7, key::kHome, 0},     {'~', 8, key::kEnd, 0},
    {'~', 11, key::kF1, 0},      {'~', 12, key::kF1 + 1, 0}, {'~', 13, key::kF1 + 2, 0},
    {'~', 14, key::kF1 + 3, 0},  {'~', 15, key::kF1 + 4, 0}, {'~', 17, key::kF1 + 5, 0},
    {'~', 18, key::kF1 + 6, 0},  {'~', 19, key::kF1 + 7, 0}, {'~', 20, key::kF1 + 8, 0},
    {'~', 21, key::kF1 + 9, 0},  {'~', 23, key::kF1 + 10, 0}, {'~', 24, key::kF1 + 11, 0},
    // rxvt: Shift+F3 to Shift+F10 as the numbers after F12's.
    {'~', 25, key::kF1 + 2, kShift}, {'~', 26, key::kF1 + 3, kShift},
    {'~', 28, key::kF1 + 4, kShift}, {'~', 29, key::kF1 + 5, kShift},
    {'~', 31, key::kF1 + 6, kShift}, {'~', 32, key::kF1 + 7, kShift},
    {'~', 33, key::kF1 + 8, kShift}, {'~', 34, key::kF1 + 9, kShift},
    // rxvt: the shifted cursor keys as lower-case finals.
    {'a', -1, key::kUp, kShift},  {'b', -1, key::kDown, kShift},
    {'c', -1, key::kRight, kShift}, {'d', -1, key::kLeft, kShift},
};
// rxvt's modifiers of the "ESC [ number ~" keys: the final byte instead of
// "~" says which.
struct RxvtModifier {
  char final;
  int modifiers;
};
constexpr RxvtModifier kRxvtModifiers[] = {{'$', kShift}, {'^', kCtrl}, {'@', kCtrl | kShift}};
struct Ss3Key {
  char final;
  int code;
};
constexpr Ss3Key kSs3Keys[] = {
    {'A', key::kUp},   {'B', key::kDown},   {'C', key::kRight},  {'D', key::kLeft},
    {'H', key::kHome}, {'F', key::kEnd},    {'P', key::kF1},     {'Q', key::kF1 + 1},
    {'R', key::kF1 + 2}, {'S', key::kF1 + 3}, {'M', key::kEnter},
    // The keypad in application mode.
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'},
    {'w', '7'}, {'x', '8'}, {'y', '9'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'}, {'o', '/'}, {'X', '='},
};
// rxvt: the cursor keys with Ctrl as ESC O and a lower-case final.
constexpr Ss3Key kSs3CtrlKeys[] = {
    {'a', key::kUp}, {'b', key::kDown}, {'c', key::kRight}, {'d', key::kLeft},
};
// Replies to queries and other strings a terminal may send (OSC, DCS): up to
// their terminator, BEL or ESC \, and never longer than this.
constexpr std::size_t kLongestString = 4096;
// The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
constexpr char kConsoleFunctionFirst = 'A', kConsoleFunctionLast = 'E';

InputEvent Key(int code, int modifiers = 0) {
  InputEvent e;
  e.kind = InputEvent::Kind::kKey;
  e.code = code;
  e.modifiers = modifiers;
  return e;
}

DecodedInput Taken(std::size_t length, InputEvent event = {}) { return {event, length, false}; }
DecodedInput Refused(std::size_t length) { return {InputEvent{}, length, true}; }
DecodedInput Incomplete() { return {InputEvent{}, 0, false}; }

// xterm's modifier parameter: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, ...
int ModifiersOf(int parameter) {
  int m = parameter - 1;
  if (m <= 0) return 0;
  int result = 0;
  if (m & 1) result |= kShift;
  if (m & 2) result |= kAlt;
  if (m & 4) result |= kCtrl;
  return result;
}

// A character or control key of one code point.
std::optional<InputEvent> CharacterKey(char32_t c) {
  switch (c) {
    case 127:
    case 8: return Key(key::kBackspace);
    case 9: return Key(key::kTab);
    case 10:
    case 13: return Key(key::kEnter);
    case 3:  // Ctrl-C: the raw terminal sends no signal; it leaves a form as Esc does
    case 27: return Key(key::kEscape);
    default: break;
  }
  if (auto byte = UnicodeToCp437Nearest(c)) return Key(*byte);
  return std::nullopt;
}

// One UTF-8 character at the start of `bytes`: its code point and length;
// length 0 while incomplete, nothing for a malformed start.
struct Utf8 {
  char32_t code = 0;
  std::size_t length = 0;
};
std::optional<Utf8> DecodeUtf8(std::string_view bytes) {
  auto b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 < 0x80) return Utf8{b0, 1};
  std::size_t length = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (length == 0) return std::nullopt;
  char32_t code = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return Utf8{0, 0};
    auto b = static_cast<unsigned char>(bytes[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (b & 0x3F);
  }
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF))
    return std::nullopt;
  return Utf8{code, length};
}

DecodedInput DecodeCharacter(std::string_view bytes, bool more_may_follow) {
  std::optional<Utf8> ch = DecodeUtf8(bytes);
  if (!ch) return Refused(1);
  if (ch->length == 0) return more_may_follow ? Incomplete() : Refused(bytes.size());
  std::optional<InputEvent> key = CharacterKey(ch->code);
  if (!key) return Refused(ch->length);
  return Taken(ch->length, *key);
}

// A mouse event of the left button at 1-based terminal x and y.
InputEvent Mouse(InputEvent::Kind kind, int x, int y, int modifiers) {
  InputEvent e;
  e.kind = kind;
  e.row = y - 1;
  e.column = x - 1;
  e.modifiers = modifiers;
  return e;
}

// The button byte of a mouse report: which event of the left button it is.
InputEvent MouseReport(int button, bool released, int x, int y) {
  int modifiers = (button & 4 ? kShift : 0) | (button & 8 ? kAlt : 0) | (button & 16 ? kCtrl : 0);
  if (button & 64) {  // the wheel: 64 a notch up, 65 down (66, 67 sideways: nobody's)
    if ((button & 3) > 1 || released) return {};
    InputEvent wheel = Mouse(InputEvent::Kind::kWheel, x, y, modifiers);
    wheel.code = (button & 3) == 0 ? -1 : 1;
    return wheel;
  }
  if ((button & 3) == 3) released = true;  // X10 reports any release as button 3
  if (!released && (button & 3) != 0) return {};  // middle and right buttons
  if (released) return Mouse(InputEvent::Kind::kMouseUp, x, y, modifiers);
  if (button & 32) return Mouse(InputEvent::Kind::kMouseDrag, x, y, modifiers);
  return Mouse(InputEvent::Kind::kMouseDown, x, y, modifiers);
}

// ESC [ ... : `bytes` starts after the "[".
DecodedInput DecodeCsi(std::string_view bytes, bool more_may_follow) {
  constexpr std::size_t kPrefix = 2;  // ESC [
  // X10 mouse report: ESC [ M b x y, each byte 32 more than its value.
  if (!bytes.empty() && bytes[0] == 'M') {
    if (bytes.size() < 4) return more_may_follow ? Incomplete() : Refused(kPrefix + bytes.size());
    auto value = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
    return Taken(kPrefix + 4, MouseReport(value(1), false, value(2), value(3)));
  }
  // The Linux console's function keys: ESC [ [ A ... ESC [ [ E.
  if (!bytes.empty() && bytes[0] == '[') {
    if (bytes.size() < 2) return more_may_follow ? Incomplete() : Refused(kPrefix + 1);
    char f = bytes[1];
    if (f >= kConsoleFunctionFirst && f <= kConsoleFunctionLast)
      return Taken(kPrefix + 2, Key(key::kF1 + (f - kConsoleFunctionFirst)));
    return Refused(kPrefix + 2);
  }
  // Parameters (digits and ';', a leading '<' for SGR mouse), then the final
  // byte in 0x40-0x7E.
  bool sgr_mouse = !bytes.empty() && bytes[0] == '<';
  bool private_marker = !bytes.empty() && (bytes[0] == '?' || bytes[0] == '=' || bytes[0] == '>');
  std::vector<int> numbers;
  bool in_number = false;
  bool separated = false;  // a ';' came
  std::size_t i = sgr_mouse || private_marker ? 1 : 0;
  for (; i < bytes.size(); ++i) {
    char c = bytes[i];
    // rxvt's Shift form of "ESC [ number ~" ends in '$', a byte that is an
    // intermediate elsewhere.
    if (c == '$' && in_number && !separated && !sgr_mouse && !private_marker) break;
    if (c >= '0' && c <= '9') {
      if (!in_number) numbers.push_back(0);
      in_number = true;
      int& n = numbers.back();
      if (n < 100000) n = n * 10 + (c - '0');
    } else if (c == ';') {
      if (!in_number) numbers.push_back(0);
      in_number = false;
      separated = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else if (c < 0x20 || c > 0x3F) {
      return Refused(kPrefix + i);  // not a sequence: drop what came before
    }
  }
  if (i == bytes.size()) return more_may_follow ? Incomplete() : Refused(kPrefix + bytes.size());
  const char final = bytes[i];
  const std::size_t length = kPrefix + i + 1;
  auto number = [&](std::size_t n) { return n < numbers.size() ? numbers[n] : 0; };
  if (private_marker) return Refused(length);  // a reply to a query
  if (sgr_mouse) {
    if ((final != 'M' && final != 'm') || numbers.size() != 3) return Refused(length);
    return Taken(length, MouseReport(number(0), final == 'm', number(1), number(2)));
  }
  if (final == 't' && (number(0) == 8 || number(0) == 48) && numbers.size() >= 3) {
    InputEvent e;
    e.kind = InputEvent::Kind::kResize;
    e.row = number(1);
    e.column = number(2);
    return Taken(length, e);
  }
  // "ESC [ A", "ESC [ 1 ; 5 A": no number but the modifier; "ESC [ 5 ~",
  // "ESC [ 5 ; 3 ~": the number, then the modifier.
  int rxvt_modifiers = 0;
  for (const RxvtModifier& m : kRxvtModifiers)
    if (m.final == final && numbers.size() == 1) rxvt_modifiers = m.modifiers;
  const bool tilde = final == '~' || rxvt_modifiers != 0;
  const char table_final = tilde ? '~' : final;
  const int key_number = tilde ? number(0) : -1;
  const int modifier = numbers.size() >= 2 ? number(1) : 0;
  if (!tilde && !numbers.empty() && number(0) != 1) return Refused(length);
  for (const CsiKey& k : kCsiKeys) {
    if (k.final == table_final && k.number == key_number)
      return Taken(length, Key(k.code, k.modifiers | rxvt_modifiers | ModifiersOf(modifier)));
  }
  return Refused(length);
}

// ESC O [modifier] final: `bytes` starts after the "O". Older xterms and
// some emulators put the modifier between ("ESC O 5 A", "ESC O 1;2 P").
DecodedInput DecodeSs3(std::string_view bytes, bool more_may_follow) {
  constexpr std::size_t kPrefix = 2;  // ESC O
  if (bytes.empty()) {
    if (more_may_follow) return Incomplete();
    return Taken(kPrefix, Key('O', kAlt));
  }
  std::size_t i = 0;
  int modifier = 0;
  for (; i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'); ++i) {
    if (bytes[i] == ';') modifier = 0;
    else if (modifier < 100) modifier = modifier * 10 + (bytes[i] - '0');
  }
  if (i == bytes.size()) return more_may_follow ? Incomplete() : Refused(kPrefix + i);
  const char final = bytes[i];
  const std::size_t length = kPrefix + i + 1;
  if (final < 0x40 || final > 0x7E) return Refused(kPrefix + i);  // not a sequence
  for (const Ss3Key& k : kSs3Keys)
    if (k.final == final) return Taken(length, Key(k.code, ModifiersOf(modifier)));
  for (const Ss3Key& k : kSs3CtrlKeys)
    if (k.final == final) return Taken(length, Key(k.code, kCtrl | ModifiersOf(modifier)));
  return Refused(length);
}

// A string the terminal sends (OSC "ESC ] digits ...", DCS "ESC P digit ..."),
// up to and with its terminator: taken whole and given to nobody.
DecodedInput DecodeString(std::string_view bytes, bool more_may_follow) {
  for (std::size_t i = 2; i < bytes.size() && i < kLongestString; ++i) {
    if (bytes[i] == '\a') return Refused(i + 1);
    if (bytes[i] == kEsc && i + 1 < bytes.size()) return Refused(bytes[i + 1] == '\\' ? i + 2 : i);
  }
  if (bytes.size() >= kLongestString) return Refused(kLongestString);
  return more_may_follow ? Incomplete() : Refused(bytes.size());
}

bool StartsString(std::string_view bytes) {
  if (bytes.size() < 3) return false;
  const char third = bytes[2];
  const bool digit = third >= '0' && third <= '9';
  return (bytes[1] == ']' && digit) || (bytes[1] == 'P' && (digit || third == '>' || third == '|'));
}

}  // namespace

DecodedInput DecodeInput(std::string_view bytes, bool more_may_follow) {
  if (bytes.empty()) return Incomplete();
  if (bytes[0] != kEsc) return DecodeCharacter(bytes, more_may_follow);
  if (bytes.size() == 1) return more_may_follow ? Incomplete() : Taken(1, Key(key::kEscape));
  const char second = bytes[1];
  if (second == '[') {
    if (bytes.size() == 2 && !more_may_follow) return Taken(2, Key('[', kAlt));
    return DecodeCsi(bytes.substr(2), more_may_follow);
  }
  if (second == 'O') return DecodeSs3(bytes.substr(2), more_may_follow);
  if (StartsString(bytes)) return DecodeString(bytes, more_may_follow);
  if (second == kEsc) return Taken(1, Key(key::kEscape));
  // ESC + a character: that key with Alt.
  DecodedInput rest = DecodeCharacter(bytes.substr(1), more_may_follow);
  if (rest.length == 0 && !rest.refused) return rest;
  rest.length += 1;
  if (rest.event.kind == InputEvent::Kind::kKey) rest.event.modifiers |= kAlt;
  return rest;
}

}  // namespace kesto::platform
