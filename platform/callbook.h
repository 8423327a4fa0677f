#ifndef KESTO_PLATFORM_CALLBOOK_H_
#define KESTO_PLATFORM_CALLBOOK_H_

#include <array>
#include <cstdint>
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

// The configured service; with none configured, one that reports absent.
CallBook& GetCallBook();
// Installs `book` (not owned; nullptr restores the absent one). Tests install
// a fake here.
void SetCallBook(CallBook* book);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_CALLBOOK_H_
