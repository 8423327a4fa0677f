#include "callbook/book_entry.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kesto::callbook {
namespace {

// Offsets and widths of the reply's fields as the contact form and the
// label forms read them.
struct Field {
  std::size_t offset;
  std::size_t width;
  bool always_ended;  // read "up to its 0 byte": keep room for one
};
constexpr Field kSurname{49, 21, false};
constexpr Field kGivenName{70, 12, true};
constexpr Field kStreet{84, 36, false};
constexpr Field kCity{120, 21, true};
constexpr Field kState{141, 3, false};
constexpr Field kZip{144, 6, false};

void Put(platform::CallBook::Reply& reply, const Field& field, std::string_view text) {
  std::size_t room = field.always_ended ? field.width - 1 : field.width;
  std::size_t n = std::min(text.size(), room);
  std::copy_n(text.begin(), n, reply.begin() + field.offset);
  // The rest of the field is already 0: the text's end.
}

}  // namespace

void FillReply(const BookEntry& entry, platform::CallBook::Reply& reply) {
  reply.fill(0);
  Put(reply, kSurname, entry.surname);
  Put(reply, kGivenName, entry.given_name);
  Put(reply, kStreet, entry.street);
  Put(reply, kCity, entry.city);
  Put(reply, kState, entry.state);
  Put(reply, kZip, entry.zip);
}

void FillNotFound(platform::CallBook::Reply& reply) {
  reply.fill(0);
  reply[0] = 1;
}

}  // namespace kesto::callbook
