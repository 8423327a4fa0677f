#ifndef KESTO_CALLBOOK_ULS_CALLBOOK_H_
#define KESTO_CALLBOOK_ULS_CALLBOOK_H_

#include <memory>

#include "callbook/book_file.h"
#include "platform/devices/callbook.h"

namespace kesto::callbook {

// The offline call book made by `kesto-callbook import` behind the forms'
// interface.
class UlsCallBook : public platform::CallBook {
 public:
  explicit UlsCallBook(std::unique_ptr<BookReader> book) : book_(std::move(book)) {}
  bool Present() const override { return true; }
  bool Lookup(std::string_view call, Reply& reply) override;

 private:
  std::unique_ptr<BookReader> book_;
};

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_ULS_CALLBOOK_H_
