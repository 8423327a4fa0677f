#ifndef KESTO_KESTO_WSJTX_WSJTX_LINK_H_
#define KESTO_KESTO_WSJTX_WSJTX_LINK_H_

// KESTO listening to WSJT-X for a run: the socket named by KESTO_WSJTX
// (HOST:PORT; unset or empty: no listening) and the logger behind it.

#include <string_view>

#include "kesto/session/session.h"
#include "kesto/wsjtx/wsjtx_logger.h"
#include "wsjtx/udp_listener.h"

namespace kesto::wsjtx_log {

class WsjtxLink {
 public:
  explicit WsjtxLink(session::Session& session);

  // Starts listening on `address`. A bad address or a port in use is one
  // line on the status row (Session::Notify), never an end of the run;
  // false then.
  bool Start(std::string_view address);
  // Start() with KESTO_WSJTX; true when it is unset (nothing to do).
  bool StartFromEnvironment();
  // Stops listening (the socket closed, no longer served).
  void Stop() { listener_.Close(); }

  const wsjtx::UdpListener& listener() const { return listener_; }
  const WsjtxLogger& logger() const { return logger_; }

 private:
  session::Session& session_;
  WsjtxLogger logger_;
  wsjtx::UdpListener listener_;
};

}  // namespace kesto::wsjtx_log

#endif  // KESTO_KESTO_WSJTX_WSJTX_LINK_H_
