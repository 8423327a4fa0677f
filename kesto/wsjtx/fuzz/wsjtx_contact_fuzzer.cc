// Feeds arbitrary bytes to the decoder and the contact of what it decodes
// (a QSO Logged message or a Logged ADIF record). A contact taken must have
// a call and a stored date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "kesto/wsjtx/wsjtx_contact.h"
#include "logdata/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto;
  const wsjtx::Decoded d = wsjtx::DecodeDatagram(std::span<const std::uint8_t>(data, size));
  wsjtx_log::WsjtxContact c;
  if (const auto* qso = std::get_if<wsjtx::QsoLogged>(&d.message)) {
    c = wsjtx_log::ContactOfQsoLogged(*qso, "W1AW");
  } else if (const auto* adif = std::get_if<wsjtx::LoggedAdif>(&d.message)) {
    c = wsjtx_log::ContactOfLoggedAdif(adif->adif, "W1AW");
  } else {
    return 0;
  }
  namespace f = logdata::field;
  if (c.fault.empty() && (logdata::GetText(c.record, f::Call).empty() ||
                          logdata::GetText(c.record, f::Date).size() != 6))
    std::abort();
  return 0;
}
