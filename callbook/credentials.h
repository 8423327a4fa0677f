#ifndef KESTO_CALLBOOK_CREDENTIALS_H_
#define KESTO_CALLBOOK_CREDENTIALS_H_

// The user's accounts with the online call books, from a file only the user
// can read: ~/.config/kesto/callbook (or $XDG_CONFIG_HOME/kesto/callbook),
// one line per service, "SERVICE USER PASSWORD" (the password is the rest
// of the line); "#" starts a comment line. The password is never shown,
// logged or put into a message.

#include <optional>
#include <string>
#include <string_view>

namespace kesto::callbook {

struct Credentials {
  std::string user;
  std::string password;
  Credentials() = default;
  Credentials(const Credentials&) = default;
  Credentials& operator=(const Credentials&) = default;
  ~Credentials();  // overwrites the password before the memory is freed
};

// The path the file is read from.
std::string CredentialsPath();

// The account for `service` ("hamqth", "qrz"). Nothing, with *error set,
// when the file is missing, is not a regular file owned by the user, can be
// read or written by anyone else (mode other than 0600 or 0400), or has no
// line for the service.
std::optional<Credentials> ReadCredentials(const std::string& path, std::string_view service,
                                           std::string* error);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_CREDENTIALS_H_
