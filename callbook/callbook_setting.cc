/*
 * Turns the KESTO_CALLBOOK list into one usable call book. Entries are trimmed and matched to an
 * offline book or an online service; one that cannot be used leaves a problem line while the
 * others still count. What remains is handed back alone, as a chain in list order, or as null, and
 * the installer then keeps it alive for the process.
 */
#include "callbook/callbook_setting.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "callbook/book_file.h"
#include "callbook/chained_callbook.h"
#include "callbook/credentials.h"
#include "callbook/online_callbook.h"
#include "callbook/online_protocol.h"
#include "callbook/uls_callbook.h"

namespace kesto::callbook {
namespace {

// An empty variable counts as unset and gives the fallback too.
std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// The protocol's name is also the service word looked up in the credentials file. Returns null
// after adding one problem line, or a book that logs in only when a look-up needs it.
std::unique_ptr<platform::CallBook> Online(std::unique_ptr<OnlineProtocol> protocol,
                                           const char* url_setting, const char* default_url,
                                           std::vector<std::string>& problems) {
  std::string name(protocol->Name());
  std::string url = Env(url_setting, default_url);
  // The log-in puts the account into the URL, so a plain http address is refused before the
  // credentials are even read.
  if (!url.starts_with("https://")) {
    problems.push_back(std::string(url_setting) + " must be an https:// address; " + name +
                       " is off");
    return nullptr;
  }
  std::string error;
  std::optional<Credentials> account = ReadCredentials(CredentialsPath(), name, &error);
  if (!account) {
    problems.push_back(error + "; " + name + " is off");
    return nullptr;
  }
  return std::make_unique<OnlineCallBook>(std::move(protocol), std::move(*account), url,
                                          Env("KESTO_CALLBOOK_CA", ""));
}

}  // namespace

CallBookChoice ChooseCallBook(const std::string& setting) {
  CallBookChoice choice;
  std::vector<std::unique_ptr<platform::CallBook>> books;
  std::string_view rest = setting;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string entry(rest.substr(0, comma));
    // With "hamqth, qrz" the first pass takes "hamqth" and leaves " qrz"; the last entry has no
    // comma and empties rest, which ends the loop.
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    while (!entry.empty() && entry.front() == ' ') entry.erase(0, 1);
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    if (entry.empty()) continue;
    std::unique_ptr<platform::CallBook> book;
    if (entry.starts_with("uls:")) {
      std::string error;
      std::unique_ptr<BookReader> reader = BookReader::Open(entry.substr(4), &error);
      if (reader) {
        book = std::make_unique<UlsCallBook>(std::move(reader));
      } else {
        choice.problems.push_back(error);
      }
    } else if (entry == "hamqth") {
      book = Online(MakeHamQthProtocol(), "KESTO_CALLBOOK_HAMQTH_URL",
                    "https://www.hamqth.com/xml.php", choice.problems);
    } else if (entry == "qrz") {
      book = Online(MakeQrzProtocol(), "KESTO_CALLBOOK_QRZ_URL",
                    "https://xmldata.qrz.com/xml/current/", choice.problems);
    } else {
      choice.problems.push_back("KESTO_CALLBOOK: unknown call book \"" + entry +
                                "\" (uls:PATH, hamqth or qrz)");
    }
    if (book) books.push_back(std::move(book));
  }
  // A lone book is not wrapped, so an online one then runs on its own budget instead of the
  // chain's.
  if (books.size() == 1) {
    choice.book = std::move(books.front());
  } else if (!books.empty()) {
    choice.book = std::make_unique<ChainedCallBook>(std::move(books));
  }
  return choice;
}

void InstallCallBookFromEnvironment(const char* program) {
  const char* setting = std::getenv("KESTO_CALLBOOK");
  if (setting == nullptr || *setting == '\0') return;
  // Kept for the whole process: the forms hold on to the installed book.
  static CallBookChoice choice;
  choice = ChooseCallBook(setting);
  for (const std::string& problem : choice.problems) {
    std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
  }
  platform::SetCallBook(choice.book.get());
}

}  // namespace kesto::callbook
