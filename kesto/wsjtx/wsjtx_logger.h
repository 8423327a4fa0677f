#ifndef KESTO_KESTO_WSJTX_WSJTX_LOGGER_H_
#define KESTO_KESTO_WSJTX_WSJTX_LOGGER_H_

// What KESTO does with WSJT-X's messages while it runs: each contact WSJT-X
// reports as logged becomes one contact of the log, and its Status messages
// give the add form the radio's dial frequency and mode.
//
// WSJT-X reports every contact twice, as QSO Logged (5) and as Logged ADIF
// (12); the second is the same contact (same call, band and mode, the same
// minute) and is passed over without a word. A contact already in the log
// (same call, band and mode, Time On within two minutes) is not added again,
// and the status row says so. While the log's files are closed (the
// maintenance run rebuilds them, and may ask a question meanwhile), contacts
// wait and are logged with the first message after the log is open again
// (WSJT-X sends one every 15 seconds).

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "kesto/session/session.h"
#include "kesto/wsjtx/wsjtx_contact.h"
#include "wsjtx/messages.h"

namespace kesto::wsjtx_log {

inline constexpr int kTwinWindowMinutes = 2;

struct LoggerCounts {
  long logged = 0;
  long second_message = 0;  // the other message of a contact just logged
  long already_in_log = 0;
  long refused = 0;  // no call, no date, not ADIF
  long waited = 0;   // held while the log was closed
};

class WsjtxLogger {
 public:
  explicit WsjtxLogger(session::Session& session) : session_(session) {}

  // Acts on one decoded message.
  void Handle(const wsjtx::Decoded& message);
  const LoggerCounts& counts() const { return counts_; }
  // The record number of the contact logged last, 0 before the first.
  std::int32_t last_record() const { return last_record_; }

 private:
  struct Logged {
    std::string call;
    int band;
    std::int16_t mode;
    std::int64_t minute;
  };
  void Log(const WsjtxContact& contact, std::string_view program);
  void LogWaiting();
  bool JustLogged(const Logged& contact) const;

  session::Session& session_;
  LoggerCounts counts_;
  std::int32_t last_record_ = 0;
  std::deque<Logged> recent_;  // the contacts logged last in this run
  // Contacts that came while the log was closed, with their sender's id.
  std::deque<std::pair<WsjtxContact, std::string>> waiting_;
};

// The status row's name of a sender: its id ("WSJT-X", "JTDX", ...) in
// printable ASCII, at most 20 characters; "WSJT-X" for none.
std::string ProgramName(std::string_view id);

}  // namespace kesto::wsjtx_log

#endif  // KESTO_KESTO_WSJTX_WSJTX_LOGGER_H_
