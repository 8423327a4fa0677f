#include "platform/devices/callbook.h"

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

// A reply field up to its 0 byte, never past its size.
std::string Field(const CallBook::Reply& reply, std::size_t offset, std::size_t size) {
  std::string text;
  for (std::size_t i = offset; i < offset + size && reply[i] != 0; ++i) {
    text += static_cast<char>(reply[i]);
  }
  return text;
}

}  // namespace

CallBookEntry DecodeReply(const CallBook::Reply& reply) {
  return CallBookEntry{Field(reply, 49, 21),  Field(reply, 70, 12), Field(reply, 84, 36),
                       Field(reply, 120, 21), Field(reply, 141, 3), Field(reply, 144, 6)};
}

std::optional<CallBookEntry> LookUpCall(CallBook& book, std::string_view call) {
  CallBook::Reply reply;
  reply.fill(' ');
  if (!book.Present() || !book.Lookup(call, reply) || reply[0] != 0) return std::nullopt;
  return DecodeReply(reply);
}

CallBook& GetCallBook() {
  static AbsentCallBook absent;
  return installed_book != nullptr ? *installed_book : absent;
}

void SetCallBook(CallBook* book) { installed_book = book; }

}  // namespace kesto::platform
