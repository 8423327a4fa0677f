#ifndef KESTO_CALLBOOK_ONLINE_CALLBOOK_H_
#define KESTO_CALLBOOK_ONLINE_CALLBOOK_H_

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "callbook/book_entry.h"
#include "callbook/credentials.h"
#include "callbook/https_client.h"
#include "callbook/online_protocol.h"
#include "platform/devices/callbook.h"

namespace kesto::callbook {

// An online call book behind the forms' interface. It logs in when it first
// needs a session and again when the service says the session expired; a
// look-up that has no answer within the budget (log-in included) gives up
// and reports nothing found, without a word. Answers (found or not) are kept
// for the rest of the run; a failed or late one is asked again next time. A
// log-in the service refuses is not tried again in the run.
class OnlineCallBook : public platform::CallBook {
 public:
  static constexpr std::chrono::milliseconds kBudget{1500};

  // `base_url` the service's address (https only), `ca_file` "" for the
  // system's authorities.
  OnlineCallBook(std::unique_ptr<OnlineProtocol> protocol, Credentials account,
                 std::string base_url, std::string ca_file,
                 std::chrono::milliseconds budget = kBudget);

  bool Present() const override { return true; }
  bool Lookup(std::string_view call, Reply& reply) override;
  // Lookup within a deadline of the caller's (a list of books shares one).
  bool LookupBefore(std::string_view call, Reply& reply,
                    std::chrono::steady_clock::time_point deadline);

  // Why the last look-up found nothing: "" (not found or found), or a short
  // reason without any secret ("no answer in time", "log-in refused", ...).
  const std::string& last_problem() const { return last_problem_; }
  std::string_view name() const { return protocol_->Name(); }

 private:
  std::optional<BookEntry> Ask(const std::string& call,
                               std::chrono::steady_clock::time_point deadline);
  bool LogIn(std::chrono::steady_clock::time_point deadline);

  std::unique_ptr<OnlineProtocol> protocol_;
  Credentials account_;
  std::string base_url_;
  HttpsClient client_;
  std::chrono::milliseconds budget_;
  std::string session_key_;
  bool login_refused_ = false;
  std::string last_problem_;
  std::unordered_map<std::string, std::optional<BookEntry>> answers_;
};

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_ONLINE_CALLBOOK_H_
