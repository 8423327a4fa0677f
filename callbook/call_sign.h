#ifndef KESTO_CALLBOOK_CALL_SIGN_H_
#define KESTO_CALLBOOK_CALL_SIGN_H_

#include <string>
#include <string_view>

namespace kesto::callbook {

// A call as the books know it: blanks and 0 bytes around it dropped, in
// capitals. "" when it is empty, longer than 16 characters or holds anything
// but letters, digits and "/".
std::string NormalizeCall(std::string_view call);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_CALL_SIGN_H_
