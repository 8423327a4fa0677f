/*
 * Fetches one URL into memory under a deadline and a size limit, reducing failures to short texts.
 * The handle made in the constructor is used again for later requests; Get resets its options,
 * sets them anew and points libcurl at a Body on its own stack, which Collect fills during the
 * blocking transfer.
 */
#include "callbook/https_client.h"

#include <curl/curl.h>

namespace kesto::callbook {
namespace {

struct Body {
  std::string text;
  bool too_large = false;
};

// libcurl's write callback, called for each received piece. Returning less than it was given makes
// libcurl abort with a write error, so too_large records the real reason for Get.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  size_t n = size * count;
  if (body->text.size() + n > HttpsClient::kMaxAnswer) {
    body->too_large = true;
    return 0;  // ends the transfer
  }
  body->text.append(data, n);
  return n;
}

// libcurl's global set-up, once for the process.
void InitCurlOnce() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

}  // namespace

HttpsClient::HttpsClient(std::string ca_file) : ca_file_(std::move(ca_file)) {
  InitCurlOnce();
  curl_ = curl_easy_init();
}

HttpsClient::~HttpsClient() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

std::string HttpsClient::Escape(const std::string& text) {
  if (!curl_) return "";
  char* escaped =
      curl_easy_escape(static_cast<CURL*>(curl_), text.data(), static_cast<int>(text.size()));
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}

std::optional<std::string> HttpsClient::Get(const std::string& url,
                                            std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                  deadline - std::chrono::steady_clock::now())
                  .count();
  last_failure_ = "no answer in time";
  // Zero must not reach libcurl, where a timeout of 0 means no limit. Half a millisecond left is
  // truncated to 0 and so counts as late.
  if (!curl_ || left <= 0) return std::nullopt;
  CURL* curl = static_cast<CURL*>(curl_);
  // Clears the last request's options, including the pointer to its Body, but keeps open
  // connections for reuse.
  curl_easy_reset(curl);
  Body body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ca_file_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(left));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A redirect is not followed and ends as, say, "the service answered HTTP 302".
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "KESTO");
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswer));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // Checked first because the abort from Collect would otherwise be reported as a service that
  // could not be reached.
  if (body.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
    last_failure_ = "the answer was too large";
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    last_failure_ = "no answer in time";
  } else if (rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE ||
             rc == CURLE_SSL_CONNECT_ERROR) {
    last_failure_ = "the server's certificate was not accepted";
  } else if (rc != CURLE_OK) {
    last_failure_ = "the service could not be reached";
  } else if (status != 200) {
    last_failure_ = "the service answered HTTP " + std::to_string(status);
  } else {
    last_failure_.clear();
    return std::move(body.text);
  }
  return std::nullopt;
}

}  // namespace kesto::callbook
