#ifndef KESTO_PLATFORM_CALLBOOK_H_
#define KESTO_PLATFORM_CALLBOOK_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::platform {

// The resident call-book service that proposes names, locations and addresses.
// The programs test for its presence, then ask for one call and get a 150-byte
// reply (its layout is read by the contact and label forms).
class CallBook {
 public:
  using Reply = std::array<std::uint8_t, 150>;
  virtual ~CallBook() = default;
  virtual bool Present() const = 0;
  // Fills `reply` for `call`; false when the service found nothing.
  virtual bool Lookup(std::string_view call, Reply& reply) = 0;
};

// A reply as its fields. Layout of the 150 bytes: byte 0 is 0 when the call
// was found; surname at 49 (21 bytes), given name at 70 (12), street at 84
// (36), city at 120 (21), state at 141 (3), ZIP at 144 (6). A field's text
// ends at its first 0 byte; a full field has none.
struct CallBookEntry {
  std::string surname;
  std::string given_name;
  std::string street;
  std::string city;
  std::string state;
  std::string zip;
};
CallBookEntry DecodeReply(const CallBook::Reply& reply);

// Asks `book` for `call`: the entry when the service is present and found
// the call, nothing otherwise.
std::optional<CallBookEntry> LookUpCall(CallBook& book, std::string_view call);

// The configured service; with none configured, one that reports absent.
CallBook& GetCallBook();
// Installs `book` (not owned; nullptr restores the absent one). Tests install
// a fake here.
void SetCallBook(CallBook* book);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CALLBOOK_H_
