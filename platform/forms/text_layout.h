#ifndef KESTO_PLATFORM_TEXT_LAYOUT_H_
#define KESTO_PLATFORM_TEXT_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

namespace kesto::platform {

// Splits a text into screen lines of at most `width` cells: at CR LF, LF or a
// lone CR first, then at blanks (a word longer than the width is cut).
std::vector<std::string> WrapText(std::string_view text, int width);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_TEXT_LAYOUT_H_
