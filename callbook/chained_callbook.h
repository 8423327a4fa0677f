#ifndef KESTO_CALLBOOK_CHAINED_CALLBOOK_H_
#define KESTO_CALLBOOK_CHAINED_CALLBOOK_H_

#include <memory>
#include <vector>

#include "platform/devices/callbook.h"

namespace kesto::callbook {

// Several call books asked in order until one finds the call. The online
// ones share one budget per look-up, so that the list together keeps the
// form waiting no longer than a single online book would.
class ChainedCallBook : public platform::CallBook {
 public:
  explicit ChainedCallBook(std::vector<std::unique_ptr<platform::CallBook>> books)
      : books_(std::move(books)) {}
  bool Present() const override { return !books_.empty(); }
  bool Lookup(std::string_view call, Reply& reply) override;
  const std::vector<std::unique_ptr<platform::CallBook>>& books() const { return books_; }

 private:
  std::vector<std::unique_ptr<platform::CallBook>> books_;
};

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_CHAINED_CALLBOOK_H_
