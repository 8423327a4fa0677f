#ifndef KESTO_CALLBOOK_BOOK_ENTRY_H_
#define KESTO_CALLBOOK_BOOK_ENTRY_H_

#include <string>

#include "platform/devices/callbook.h"

namespace kesto::callbook {

// What a call book knows of one station, in code page 437: the fields the
// contact form and the labels read from the reply, and the licence class
// where the source gives one.
struct BookEntry : platform::CallBookEntry {
  std::string operator_class;
};

// Writes `entry` into `reply` as the forms read it: status 0, each text in
// its field (cut to fit, ended by a 0 byte when shorter; the given name and
// the city always end with one), every other byte 0.
void FillReply(const BookEntry& entry, platform::CallBook::Reply& reply);

// The reply of a call the book does not have: status 1, every other byte 0.
void FillNotFound(platform::CallBook::Reply& reply);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_BOOK_ENTRY_H_
