/*
 * Answers look-ups from a cache or, failing that, from an online service. LookupBefore normalises
 * the call and consults the cache; Ask sends the question, logging in first when there is no
 * session key, and stores definite answers. The deadline fixed at the start is passed down to the
 * requests, so log-ins and repeats use up the same time.
 */
#include "callbook/online_callbook.h"

#include <algorithm>

#include "callbook/call_sign.h"

namespace kesto::callbook {

OnlineCallBook::OnlineCallBook(std::unique_ptr<OnlineProtocol> protocol, Credentials account,
                               std::string base_url, std::string ca_file,
                               std::chrono::milliseconds budget)
    : protocol_(std::move(protocol)),
      account_(std::move(account)),
      base_url_(std::move(base_url)),
      client_(std::move(ca_file)),
      budget_(budget) {}

bool OnlineCallBook::Lookup(std::string_view call, Reply& reply) {
  return LookupBefore(call, reply, std::chrono::steady_clock::now() + budget_);
}

bool OnlineCallBook::LookupBefore(std::string_view call, Reply& reply,
                                  std::chrono::steady_clock::time_point deadline) {
  // Done first, so that the early returns below leave a reply that says not found.
  FillNotFound(reply);
  last_problem_.clear();
  std::string key = NormalizeCall(call);
  if (key.empty()) return false;
  auto cached = answers_.find(key);
  std::optional<BookEntry> entry;
  // The cached value may itself be empty, meaning the service has said it does not know the call;
  // that too is answered without a request.
  if (cached != answers_.end()) {
    entry = cached->second;
  } else {
    entry = Ask(key, deadline);
  }
  if (!entry) return false;
  FillReply(*entry, reply);
  return true;
}

bool OnlineCallBook::LogIn(std::chrono::steady_clock::time_point deadline) {
  session_key_.clear();
  // A refusal is remembered, so that later look-ups do not send the same account again.
  if (login_refused_) {
    last_problem_ = "log-in refused";
    return false;
  }
  auto escape = [this](const std::string& text) { return client_.Escape(text); };
  std::string url = base_url_ + protocol_->LoginQuery(account_.user, account_.password, escape);
  std::optional<std::string> answer = client_.Get(url, deadline);
  std::fill(url.begin(), url.end(), '\0');
  if (!answer) {
    last_problem_ = client_.last_failure();
    return false;
  }
  session_key_ = protocol_->SessionKey(*answer);
  if (session_key_.empty()) {
    login_refused_ = true;
    last_problem_ = "log-in refused";
    return false;
  }
  return true;
}

std::optional<BookEntry> OnlineCallBook::Ask(const std::string& call,
                                             std::chrono::steady_clock::time_point deadline) {
  auto escape = [this](const std::string& text) { return client_.Escape(text); };
  // Two rounds allow for one expired session: with an old key that makes look-up, log-in, look-up.
  // If the second answer is again "expired", the loop ends rather than going round for ever.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (session_key_.empty() && !LogIn(deadline)) return std::nullopt;
    std::optional<std::string> answer =
        client_.Get(base_url_ + protocol_->LookupQuery(session_key_, call, escape), deadline);
    // A failed transfer is not stored in answers_, so the next look-up of this call asks again.
    if (!answer) {
      last_problem_ = client_.last_failure();
      return std::nullopt;
    }
    BookEntry entry;
    switch (protocol_->ReadLookup(*answer, entry)) {
      case OnlineProtocol::Outcome::kFound:
        answers_[call] = entry;
        return entry;
      case OnlineProtocol::Outcome::kNotFound:
        answers_[call] = std::nullopt;
        return std::nullopt;
      case OnlineProtocol::Outcome::kSessionExpired:
        session_key_.clear();  // a new session, then the same question once more
        break;
      case OnlineProtocol::Outcome::kFailed:
        last_problem_ = "the service answered with an error";
        return std::nullopt;
    }
  }
  last_problem_ = "the session expired again";
  return std::nullopt;
}

}  // namespace kesto::callbook
