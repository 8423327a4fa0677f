/*
 * Passes a call down the list until one book answers; a spent deadline stops further online
 * requests, yet offline books and answers already cached online can still be found.
 */
#include "callbook/chained_callbook.h"

#include <chrono>

#include "callbook/book_entry.h"
#include "callbook/online_callbook.h"

namespace kesto::callbook {

bool ChainedCallBook::Lookup(std::string_view call, Reply& reply) {
  auto deadline = std::chrono::steady_clock::now() + OnlineCallBook::kBudget;
  for (auto& book : books_) {
    auto* online = dynamic_cast<OnlineCallBook*>(book.get());
    bool found = online ? online->LookupBefore(call, reply, deadline) : book->Lookup(call, reply);
    if (found) return true;
  }
  FillNotFound(reply);
  return false;
}

}  // namespace kesto::callbook
