#ifndef KESTO_VANDRELL_USER_CALL_H_
#define KESTO_VANDRELL_USER_CALL_H_

#include <optional>
#include <string>
#include <string_view>

namespace kesto::vandrell {

// Length of the operator's own call sign as the control record keeps it.
inline constexpr std::size_t kUserCallLength = 6;

// The user call made from the text typed into the call-sign box: nothing when
// the text without trailing spaces is empty, otherwise that text in upper case,
// cut or padded with spaces to 6 characters.
std::optional<std::string> UserCallFromTyped(std::string_view typed);

// True when the user call holds nothing but blanks (no call stored yet).
bool UserCallIsBlank(std::string_view user_call);

// The user call without its trailing spaces, as the questions show it.
std::string UserCallShown(std::string_view user_call);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_USER_CALL_H_
