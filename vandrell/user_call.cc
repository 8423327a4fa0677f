/*
 * Converts the operator's call between typed text, its fixed-width form and the form shown,
 * counting only the space as blank.
 */
#include "vandrell/user_call.h"

#include "logdata/text_helpers.h"

namespace kesto::vandrell {

std::optional<std::string> UserCallFromTyped(std::string_view typed) {
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  if (typed.empty()) return std::nullopt;
  // Cut first, then padded: "dl1abc/p" gives "DL1ABC", "w1aw" gives "W1AW" and two spaces.
  std::string call = logdata::UpperCase(typed.substr(0, kUserCallLength));
  call.resize(kUserCallLength, ' ');
  return call;
}

bool UserCallIsBlank(std::string_view user_call) {
  return user_call.find_first_not_of(' ') == std::string_view::npos;
}

std::string UserCallShown(std::string_view user_call) {
  while (!user_call.empty() && user_call.back() == ' ') user_call.remove_suffix(1);
  return std::string(user_call);
}

}  // namespace kesto::vandrell
