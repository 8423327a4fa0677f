#ifndef KESTO_LOGDATA_TEXT_HELPERS_H_
#define KESTO_LOGDATA_TEXT_HELPERS_H_

// Text helpers shared by the forms: trimming, a length-limited input line and
// the capitalisation of names and places.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace kesto::logdata {

// The text without leading and trailing spaces.
std::string TrimBoth(std::string_view text);

// The input box and message box InputLine shows; platform::InputBox and
// platform::MessageBox in the programs, fakes in tests.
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

// InputLineWith the forms layer's input and message boxes.
inline std::string InputLine(std::string_view prompt, std::string_view title,
                             std::string_view default_text, std::size_t max_length, int row = -1,
                             int column = -1) {
  return InputLineWith([](std::string_view p, std::string_view t, std::string_view d, int r,
                          int c) { return platform::InputBox(p, t, d, r, c); },
                       [](std::string_view text, int style, std::string_view t) {
                         return platform::MessageBox(text, style, t);
                       },
                       prompt, title, default_text, max_length, row, column);
}

// Capitalises a name or a place: the first letter of each word (a run of
// letters and digits) upper case, the rest lower case ("o'brien" -> "O'Brien",
// "3RD AVE" -> "3rd Ave"); a final " Ii", " Iii" or " Iv" after at least two
// spaces is upper-cased ("john smith iii" -> "John Smith III").
std::string NAMECAS2(std::string_view text);

// Upper-cases a call sign, a SELCAL or a key as the add form does: a to z
// become A to Z, every other byte stays.
std::string UpperCase(std::string_view text);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_TEXT_HELPERS_H_
