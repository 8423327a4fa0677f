/*
 * Builds the log-in and look-up queries of two XML call book services and turns their answers into
 * session keys, entries and outcomes. The classes hold no state: the caller takes the key from
 * SessionKey and hands it back through LookupQuery. ReadLookup tries the entry's section first;
 * without one, the session section's error text decides between not found, expired and failed.
 * Entry text goes through Field and so ends in code page 437, while the key is passed on as read.
 */
#include "callbook/online_protocol.h"

#include "callbook/text_cp437.h"
#include "callbook/xml_section.h"

namespace kesto::callbook {
namespace {

using Escape = std::function<std::string(const std::string&)>;

// A missing field reads as "", the same as an empty one, so the callers need no check for
// presence.
std::string Field(const XmlFields& fields, const std::string& name) {
  auto it = fields.find(name);
  return it == fields.end() ? "" : ToCp437(it->second);
}

// Folds A to Z only, whatever the locale. Matching the start alone lets a message carry more text:
// "Not found: K1ABC" matches "Not found".
bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(start[i])) return false;
  }
  return true;
}

class HamQth : public OnlineProtocol {
 public:
  std::string_view Name() const override { return "hamqth"; }
  std::string LoginQuery(const std::string& user, const std::string& password,
                         const Escape& escape) const override {
    return "?u=" + escape(user) + "&p=" + escape(password);
  }
  std::string SessionKey(std::string_view answer) const override {
    std::optional<XmlFields> session = ReadXmlSection(answer, "session");
    if (!session || session->count("error")) return "";
    auto it = session->find("session_id");
    return it == session->end() ? "" : it->second;
  }
  std::string LookupQuery(const std::string& key, const std::string& call,
                          const Escape& escape) const override {
    return "?id=" + escape(key) + "&callsign=" + escape(call) + "&prg=KESTO";
  }
  Outcome ReadLookup(std::string_view answer, BookEntry& entry) const override {
    if (std::optional<XmlFields> found = ReadXmlSection(answer, "search")) {
      // The full name is "Given Surname"; the nick is the name the station goes by.
      std::string full = Field(*found, "adr_name");
      std::string nick = Field(*found, "nick");
      std::size_t space = full.find(' ');
      // Split at the first space: "Anna Maria Novak" gives "Anna" and "Maria Novak". A nick
      // replaces the given name but leaves the surname alone.
      if (space != std::string::npos) {
        entry.given_name = nick.empty() ? full.substr(0, space) : nick;
        entry.surname = full.substr(space + 1);
      } else {
        entry.given_name = nick;
        // A single word counts as the surname unless it only repeats the nick, which would show
        // the same name twice.
        entry.surname = full == nick ? "" : full;
      }
      entry.street = Field(*found, "adr_street1");
      entry.city = Field(*found, "adr_city");
      if (entry.city.empty()) entry.city = Field(*found, "qth");
      entry.state = Field(*found, "us_state");
      entry.zip = Field(*found, "adr_zip");
      return Outcome::kFound;
    }
    std::optional<XmlFields> session = ReadXmlSection(answer, "session");
    if (!session) return Outcome::kFailed;
    // operator[] yields "" when there is no error field; that matches none of the texts below and
    // ends as kFailed.
    std::string error = (*session)["error"];
    if (StartsWithNoCase(error, "Callsign not found")) return Outcome::kNotFound;
    if (StartsWithNoCase(error, "Session does not exist") ||
        error.find("expired") != std::string::npos) {
      return Outcome::kSessionExpired;
    }
    return Outcome::kFailed;
  }
};

class Qrz : public OnlineProtocol {
 public:
  std::string_view Name() const override { return "qrz"; }
  std::string LoginQuery(const std::string& user, const std::string& password,
                         const Escape& escape) const override {
    // The pairs are parted by semicolons here, not by "&" as in HamQth; only the values are
    // escaped.
    return "?username=" + escape(user) + ";password=" + escape(password) + ";agent=KESTO";
  }
  std::string SessionKey(std::string_view answer) const override {
    std::optional<XmlFields> session = ReadXmlSection(answer, "Session");
    if (!session || session->count("Error")) return "";
    auto it = session->find("Key");
    return it == session->end() ? "" : it->second;
  }
  std::string LookupQuery(const std::string& key, const std::string& call,
                          const Escape& escape) const override {
    return "?s=" + escape(key) + ";callsign=" + escape(call);
  }
  Outcome ReadLookup(std::string_view answer, BookEntry& entry) const override {
    if (std::optional<XmlFields> found = ReadXmlSection(answer, "Callsign")) {
      entry.given_name = Field(*found, "fname");
      entry.surname = Field(*found, "name");
      entry.street = Field(*found, "addr1");
      entry.city = Field(*found, "addr2");
      entry.state = Field(*found, "state");
      entry.zip = Field(*found, "zip");
      entry.operator_class = Field(*found, "class");
      return Outcome::kFound;
    }
    std::optional<XmlFields> session = ReadXmlSection(answer, "Session");
    if (!session) return Outcome::kFailed;
    std::string error = (*session)["Error"];
    if (StartsWithNoCase(error, "Not found")) return Outcome::kNotFound;
    // A session without a key counts as expired whatever its error says. "Not found" must
    // therefore be tested first, or such an answer lacking a key would lead to a new log-in.
    if (StartsWithNoCase(error, "Session Timeout") ||
        StartsWithNoCase(error, "Invalid session key") || session->count("Key") == 0) {
      return Outcome::kSessionExpired;
    }
    return Outcome::kFailed;
  }
};

}  // namespace

std::unique_ptr<OnlineProtocol> MakeHamQthProtocol() { return std::make_unique<HamQth>(); }
std::unique_ptr<OnlineProtocol> MakeQrzProtocol() { return std::make_unique<Qrz>(); }

}  // namespace kesto::callbook
