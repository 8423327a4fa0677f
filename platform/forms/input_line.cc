/*
 * Wraps the input box in a loop that ends only with an answer short enough; a cancel gives an
 * empty one, which passes.
 */
#include "platform/forms/input_line.h"

namespace kesto::platform {

std::string InputLineWith(const InputBoxFunction& input_box, const MessageBoxFunction& message_box,
                          std::string_view prompt, std::string_view title,
                          std::string_view default_text, std::size_t max_length, int row,
                          int column) {
  for (;;) {
    std::string answer = input_box(prompt, title, default_text, row, column);
    if (answer.size() <= max_length) {
      // With max_length 3, three spaces return "", but two spaces come back unchanged.
      if (answer.size() == max_length && answer.find_first_not_of(' ') == std::string::npos) {
        return "";
      }
      return answer;
    }
    message_box("Too long - try again", kMbOk, "");
  }
}

}  // namespace kesto::platform
