#ifndef KESTO_PLATFORM_CP437_H_
#define KESTO_PLATFORM_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::platform {

// Text inside the programs is code page 437 bytes, as in the files; only the
// screen speaks Unicode. Codes 0-31 and 127 are the PC's graphic symbols
// (smileys, arrows, card suits), as the text screen showed them.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte for a Unicode character, or nothing when the code
// page has no such character. Control characters map to themselves.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// UTF-8 rendering of a code page 437 text (for tests, logs and tmux checks).
std::string Cp437ToUtf8(std::string_view text);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CP437_H_
