#ifndef KESTO_CALLBOOK_CALLBOOK_SETTING_H_
#define KESTO_CALLBOOK_CALLBOOK_SETTING_H_

// The call book the operator chose: KESTO_CALLBOOK, a list separated by
// commas of "uls:PATH" (a book made by kesto-callbook import), "hamqth" and
// "qrz", asked in that order. The online services take their accounts from
// the credentials file, their certificate authority from KESTO_CALLBOOK_CA
// (a PEM file; default the system's) and their address from
// KESTO_CALLBOOK_HAMQTH_URL / KESTO_CALLBOOK_QRZ_URL (https only; for tests).

#include <memory>
#include <string>
#include <vector>

#include "platform/devices/callbook.h"

namespace kesto::callbook {

struct CallBookChoice {
  std::unique_ptr<platform::CallBook> book;  // nullptr: none usable
  std::vector<std::string> problems;         // one line per entry left out
};

// The books of `setting` (the value of KESTO_CALLBOOK); an entry that cannot
// be used (unknown, a book that does not open, an account not readable) is
// left out with a line in `problems`.
CallBookChoice ChooseCallBook(const std::string& setting);

// Reads KESTO_CALLBOOK and installs its books as the programs' call book,
// kept for the rest of the process; the problems go to standard error
// prefixed with `program`. Unset or empty: the call book stays absent.
void InstallCallBookFromEnvironment(const char* program);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_CALLBOOK_SETTING_H_
