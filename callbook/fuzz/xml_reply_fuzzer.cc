// libFuzzer target: arbitrary bytes as an online call book's XML answer, read
// as HamQTH's and QRZ.com's log-in and look-up answers.

#include <cstdint>
#include <string_view>

#include "callbook/book_entry.h"
#include "callbook/online_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto hamqth = kesto::callbook::MakeHamQthProtocol();
  static const auto qrz = kesto::callbook::MakeQrzProtocol();
  std::string_view answer(reinterpret_cast<const char*>(data), size);
  for (const auto* protocol : {hamqth.get(), qrz.get()}) {
    protocol->SessionKey(answer);
    kesto::callbook::BookEntry entry;
    if (protocol->ReadLookup(answer, entry) == kesto::callbook::OnlineProtocol::Outcome::kFound) {
      kesto::platform::CallBook::Reply reply;
      kesto::callbook::FillReply(entry, reply);
    }
  }
  return 0;
}
