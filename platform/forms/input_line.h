#ifndef KESTO_PLATFORM_INPUT_LINE_H_
#define KESTO_PLATFORM_INPUT_LINE_H_

// A length-limited input line: the input box asked again until the answer
// fits.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/dialogs.h"

namespace kesto::platform {

// The input box and message box InputLine shows; InputBox and MessageBox
// in the programs, fakes in tests.
using InputBoxFunction =
    std::function<std::string(std::string_view prompt, std::string_view title,
                              std::string_view default_text, int row, int column)>;
using MessageBoxFunction =
    std::function<int(std::string_view text, int style, std::string_view title)>;

// Shows the input box until the answer has at most `max_length` characters;
// after a longer one shows "Too long - try again" (OK, no title) and asks
// again. An answer of exactly `max_length` spaces counts as empty.
std::string InputLineWith(const InputBoxFunction& input_box, const MessageBoxFunction& message_box,
                          std::string_view prompt, std::string_view title,
                          std::string_view default_text, std::size_t max_length, int row = -1,
                          int column = -1);

// InputLineWith the forms layer's own input and message boxes.
inline std::string InputLine(std::string_view prompt, std::string_view title,
                             std::string_view default_text, std::size_t max_length, int row = -1,
                             int column = -1) {
  return InputLineWith([](std::string_view p, std::string_view t, std::string_view d, int r,
                          int c) { return InputBox(p, t, d, r, c); },
                       [](std::string_view text, int style, std::string_view t) {
                         return MessageBox(text, style, t);
                       },
                       prompt, title, default_text, max_length, row, column);
}

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_INPUT_LINE_H_
