#ifndef KESTO_CALLBOOK_ONLINE_PROTOCOL_H_
#define KESTO_CALLBOOK_ONLINE_PROTOCOL_H_

// What tells one online call book from another: the URLs of its log-in and
// look-up requests and how its XML answers read.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "callbook/book_entry.h"

namespace kesto::callbook {

class OnlineProtocol {
 public:
  enum class Outcome { kFound, kNotFound, kSessionExpired, kFailed };

  virtual ~OnlineProtocol() = default;
  // The service's name in settings and in the credentials file.
  virtual std::string_view Name() const = 0;
  // The query put after the service's address to open a session.
  virtual std::string LoginQuery(
      const std::string& user, const std::string& password,
      const std::function<std::string(const std::string&)>& escape) const = 0;
  // The session key of a log-in answer; "" when the log-in was refused.
  virtual std::string SessionKey(std::string_view answer) const = 0;
  // The query that asks for `call` within the session `key`.
  virtual std::string LookupQuery(
      const std::string& key, const std::string& call,
      const std::function<std::string(const std::string&)>& escape) const = 0;
  // Reads a look-up answer; fills `entry` (code page 437) when found.
  virtual Outcome ReadLookup(std::string_view answer, BookEntry& entry) const = 0;
};

// HamQTH's XML service (https://www.hamqth.com/xml.php).
std::unique_ptr<OnlineProtocol> MakeHamQthProtocol();
// QRZ.com's XML service (https://xmldata.qrz.com/xml/current/).
std::unique_ptr<OnlineProtocol> MakeQrzProtocol();

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_ONLINE_PROTOCOL_H_
