/*
 * Sorts decoded messages by type: logged contacts go to Log, a Status replaces the session's
 * reported radio, and a Close from the same program clears it. Handle first empties the waiting
 * queue, so held contacts enter the log ahead of the new one. Log tests in a fixed order: the
 * contact's fault, whether the log is open, the contacts logged last, then the log itself. Only a
 * contact that passes them all is added.
 */
#include "kesto/wsjtx/wsjtx_logger.h"

#include <variant>

#include "adif/contact_adif.h"
#include "kesto/wsjtx/contact_adder.h"
#include "logdata/text_helpers.h"

namespace kesto::wsjtx_log {
namespace {

namespace f = logdata::field;

constexpr std::size_t kRecentContacts = 64;
// More than an operator logs during a maintenance run.
constexpr std::size_t kMostWaiting = 1000;

std::string Described(const WsjtxContact& c) {
  std::string text = logdata::GetText(c.record, f::Call);
  const std::string freq = logdata::GetText(c.record, f::Freq);
  if (!freq.empty()) text += " " + freq;
  if (!c.mode_text.empty()) text += " " + c.mode_text;
  return text;
}

// `text` in printable ASCII: what a datagram brought reaches the screen
// without control bytes.
std::string Printable(std::string_view text, std::size_t most) {
  // Bytes outside the printable range are dropped, not replaced, and do not count towards `most`.
  std::string out;
  for (char ch : text) {
    if (out.size() == most) break;
    if (ch >= ' ' && ch <= '~') out += ch;
  }
  return out;
}

}  // namespace

std::string ProgramName(std::string_view id) {
  const std::string name = logdata::TrimBoth(Printable(id, 20));
  return name.empty() ? "WSJT-X" : name;
}

bool WsjtxLogger::JustLogged(const Logged& c) const {
  for (const Logged& r : recent_) {
    if (r.call == c.call && r.band == c.band && r.mode == c.mode && r.minute == c.minute)
      return true;
  }
  return false;
}

void WsjtxLogger::Log(const WsjtxContact& c, std::string_view program) {
  const std::string name = ProgramName(program);
  if (!c.fault.empty()) {
    ++counts_.refused;
    session_.Notify("Not logged from " + name + ": " + Printable(c.fault, 72));
    return;
  }
  if (!session_.log.is_open()) {
    if (waiting_.size() < kMostWaiting) {
      // A contact held here comes back through Log later, so it counts as waited and again under
      // its final outcome.
      waiting_.emplace_back(c, std::string(program));
      ++counts_.waited;
    }
    return;
  }
  // Built from the stored record rather than the message, so both messages of a contact are
  // compared after the same mapping.
  const Logged key{logdata::GetText(c.record, f::Call),
                   adif::BandOfStoredFreq(logdata::GetText(c.record, f::Freq)),
                   logdata::GetInt(c.record, f::Mode), MinuteOf(c.record)};
  // Tested before the search of the log, which would otherwise announce the second message as
  // "Already in the log".
  if (JustLogged(key)) {
    ++counts_.second_message;
    return;
  }
  if (FindLoggedTwin(session_, c.record, kTwinWindowMinutes) != 0) {
    ++counts_.already_in_log;
    session_.Notify(Printable("Already in the log, not logged again: " + Described(c), 72));
    return;
  }
  const std::int32_t n = AddContactAside(session_, c);
  if (n == 0) {
    // WSJT-X keeps the contact in its own log; the operator can import it.
    ++counts_.refused;
    session_.Notify(
        Printable("Not logged from " + name + ": " + session_.logbook.last_error(), 72));
    return;
  }
  last_record_ = n;
  ++counts_.logged;
  // Remembered only once added, so after a refusal the contact's other message gets its own try.
  recent_.push_back(key);
  if (recent_.size() > kRecentContacts) recent_.pop_front();
  session_.Notify(Printable("Logged from " + name + ": " + Described(c), 72));
}

void WsjtxLogger::LogWaiting() {
  // The log is checked before each contact: with it closed, Log would put the contact back in the
  // queue and the loop would not end.
  while (!waiting_.empty() && session_.log.is_open()) {
    // Moved out first, since pop_front destroys the element.
    const auto [contact, program] = std::move(waiting_.front());
    waiting_.pop_front();
    Log(contact, program);
  }
}

void WsjtxLogger::Handle(const wsjtx::Decoded& d) {
  LogWaiting();
  const std::string station = logdata::TrimBoth(session_.user_call);
  if (const auto* qso = std::get_if<wsjtx::QsoLogged>(&d.message)) {
    Log(ContactOfQsoLogged(*qso, station), d.id);
  } else if (const auto* adif = std::get_if<wsjtx::LoggedAdif>(&d.message)) {
    Log(ContactOfLoggedAdif(adif->adif, station), d.id);
  } else if (const auto* status = std::get_if<wsjtx::Status>(&d.message)) {
    session_.reported_radio =
        session::ReportedRadio{static_cast<std::int64_t>(status->dial_hz), status->mode, d.id};
  } else if (std::holds_alternative<wsjtx::Close>(d.message)) {
    // A program that closes no longer says where the radio is.
    if (session_.reported_radio && session_.reported_radio->program == d.id)
      session_.reported_radio.reset();
  }
}

}  // namespace kesto::wsjtx_log
