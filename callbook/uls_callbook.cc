/*
 * Answers a form's lookup by normalising the call, finding it in the book and turning the entry
 * into a reply.
 */
#include "callbook/uls_callbook.h"

#include "callbook/book_entry.h"
#include "callbook/call_sign.h"

namespace kesto::callbook {

bool UlsCallBook::Lookup(std::string_view call, Reply& reply) {
  // Filled first, so that both early returns leave a complete not-found reply.
  FillNotFound(reply);
  std::string key = NormalizeCall(call);
  if (key.empty()) return false;
  std::optional<BookEntry> entry = book_->Find(key);
  if (!entry) return false;
  FillReply(*entry, reply);
  return true;
}

}  // namespace kesto::callbook
