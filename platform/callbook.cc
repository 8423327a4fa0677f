#include "platform/callbook.h"

namespace kesto::platform {
namespace {

// No resident service exists on this platform unless one is installed.
class AbsentCallBook : public CallBook {
 public:
  bool Present() const override { return false; }
  bool Lookup(std::string_view, Reply& reply) override {
    reply.fill(0);
    return false;
  }
};

CallBook* installed_book = nullptr;

}  // namespace

CallBook& GetCallBook() {
  static AbsentCallBook absent;
  return installed_book != nullptr ? *installed_book : absent;
}

void SetCallBook(CallBook* book) { installed_book = book; }

}  // namespace kesto::platform
