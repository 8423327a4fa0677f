#ifndef KESTO_CALLBOOK_TEXT_CP437_H_
#define KESTO_CALLBOOK_TEXT_CP437_H_

#include <string>
#include <string_view>

namespace kesto::callbook {

// A name or address from outside (UTF-8, or Latin-1 where the bytes are no
// valid UTF-8, as in the licence files) in code page 437: letters the code
// page lacks become their nearest letter, control characters and characters
// without any counterpart are dropped, runs of blanks become one space and
// the ends are trimmed.
std::string ToCp437(std::string_view text);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_TEXT_CP437_H_
