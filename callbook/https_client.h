#ifndef KESTO_CALLBOOK_HTTPS_CLIENT_H_
#define KESTO_CALLBOOK_HTTPS_CLIENT_H_

#include <chrono>
#include <optional>
#include <string>

namespace kesto::callbook {

// GET requests over HTTPS only, through libcurl, with the server's
// certificate and host name always checked (against the system's
// authorities, or the one file given). One connection is kept for the next
// request. Nothing of a URL is ever logged or put into an error.
class HttpsClient {
 public:
  static constexpr std::size_t kMaxAnswer = 1 << 20;

  // `ca_file` "" for the system's authorities.
  explicit HttpsClient(std::string ca_file);
  ~HttpsClient();
  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;

  // The body of a 200 answer that came complete before `deadline` and is no
  // larger than kMaxAnswer; nothing otherwise.
  std::optional<std::string> Get(const std::string& url,
                                 std::chrono::steady_clock::time_point deadline);

  // Why the last Get gave nothing: "no answer in time", "the server's
  // certificate was not accepted", "the answer was too large", ...
  const std::string& last_failure() const { return last_failure_; }

  // `text` escaped for a query string.
  std::string Escape(const std::string& text);

 private:
  std::string ca_file_;
  std::string last_failure_;
  void* curl_;  // CURL*
};

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_HTTPS_CLIENT_H_
