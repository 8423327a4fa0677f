/*
 * Joins a UDP listener to the logger, whose Handle receives each decoded message through the
 * listener's callback.
 */
#include "kesto/wsjtx/wsjtx_link.h"

#include <cstdlib>
#include <string>

namespace kesto::wsjtx_log {

// logger_ is declared before listener_, so it outlives the callback that uses it.
WsjtxLink::WsjtxLink(session::Session& session)
    : session_(session),
      logger_(session),
      listener_([this](const wsjtx::Decoded& d) { logger_.Handle(d); }) {}

bool WsjtxLink::Start(std::string_view address) {
  if (listener_.Open(address)) return true;
  session_.Notify(listener_.error());
  return false;
}

bool WsjtxLink::StartFromEnvironment() {
  const char* text = std::getenv("KESTO_WSJTX");
  if (text == nullptr || *text == '\0') return true;
  return Start(text);
}

}  // namespace kesto::wsjtx_log
