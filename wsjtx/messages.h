#ifndef KESTO_WSJTX_MESSAGES_H_
#define KESTO_WSJTX_MESSAGES_H_

// The UDP messages of WSJT-X (and of JTDX, JS8Call and MSHV, which speak the
// same protocol) that a logger needs, decoded from one datagram.
//
// A datagram is a Qt data stream (data_stream.h), big-endian:
//
//   quint32  magic 0xadbccbda
//   quint32  schema: 2 (Qt 5.2 stream) or 3 (Qt 5.4); both encode the fields
//            below the same way
//   quint32  message type
//   utf8     id of the sending program ("WSJT-X", or the name of one of
//            several instances)
//   ...      the fields of the type, in this order:
//
//   0  Heartbeat   quint32 maximum schema, utf8 version, utf8 revision
//   1  Status      quint64 dial frequency (Hz), utf8 mode, utf8 DX call,
//                  utf8 report, utf8 Tx mode, bool Tx enabled, bool
//                  transmitting, bool decoding, quint32 Rx DF, quint32 Tx DF,
//                  utf8 DE call, utf8 DE grid, utf8 DX grid, ... (more)
//   5  QSO Logged  QDateTime time off, utf8 DX call, utf8 DX grid, quint64
//                  Tx frequency (Hz: dial + audio offset), utf8 mode, utf8
//                  report sent, utf8 report received, utf8 Tx power, utf8
//                  comments, utf8 name, QDateTime time on, utf8 operator call,
//                  utf8 my call, utf8 my grid, utf8 exchange sent, utf8
//                  exchange received
//   6  Close       (nothing more)
//   12 Logged ADIF utf8 ADIF text: a whole ADI file (header and one record)
//
// What a logger needs of each type is its "needed" part: Heartbeat the id;
// Status up to the mode; QSO Logged up to the time on (the operator and my
// call, my grid and the exchanges came later and may be missing); Logged
// ADIF its text. A datagram that ends before its needed part is complete is
// cut; one longer than kMaxDatagramBytes is oversized; a wrong magic, a
// schema other than 2 or 3, or a type that is not part of the protocol is
// foreign. Each is dropped whole. Bytes after the fields known here (newer
// senders append fields: WSJT-X 2.6 a propagation mode after the exchange
// received) are ignored, never a reason to drop the message. The other types
// of the protocol (decodes, replies, ...) are valid and of no use to a logger.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "wsjtx/data_stream.h"

namespace kesto::wsjtx {

inline constexpr std::uint32_t kMagic = 0xadbccbda;
// Larger than any message a sender writes (a Logged ADIF record is a few
// hundred bytes), small enough that no datagram costs much.
inline constexpr std::size_t kMaxDatagramBytes = 16384;

enum class MessageType : std::uint32_t {
  kHeartbeat = 0,
  kStatus = 1,
  kQsoLogged = 5,
  kClose = 6,
  kLoggedAdif = 12,
};
// The highest type number of the protocol (Configure).
inline constexpr std::uint32_t kLastProtocolType = 15;

struct Heartbeat {
  std::uint32_t max_schema = 0;  // 0 when an old sender leaves it out
  std::string version;
  std::string revision;
};

struct Status {
  std::uint64_t dial_hz = 0;
  std::string mode;  // "FT8", "FT4", "JT65", "JS8", "MSK144", ...
  std::string dx_call;
  std::string report;
  std::string tx_mode;
};

struct QsoLogged {
  StreamDateTime time_off;
  std::string dx_call;
  std::string dx_grid;
  std::uint64_t tx_hz = 0;
  std::string mode;
  std::string report_sent;
  std::string report_received;
  std::string tx_power;
  std::string comments;
  std::string name;
  StreamDateTime time_on;
  std::string operator_call;
  std::string my_call;
  std::string my_grid;
  std::string exchange_sent;
  std::string exchange_received;
};

struct Close {};

struct LoggedAdif {
  std::string adif;
};

// Why a datagram was not taken.
enum class Outcome {
  kMessage,    // one of the types above, decoded
  kOtherType,  // a valid message of a type a logger does not use
  kForeign,    // not this protocol: magic, schema or type
  kCut,        // ends before its needed fields are complete
  kOversized,  // longer than kMaxDatagramBytes
};

struct Decoded {
  Outcome outcome = Outcome::kForeign;
  std::uint32_t schema = 0;
  std::uint32_t type = 0;
  std::string id;
  std::variant<std::monostate, Heartbeat, Status, QsoLogged, Close, LoggedAdif> message;
};

// Decodes one datagram; never reads outside `bytes`.
Decoded DecodeDatagram(std::span<const std::uint8_t> bytes);

// The name of an outcome, for counts and reports ("cut", "foreign", ...).
const char* OutcomeName(Outcome outcome);

}  // namespace kesto::wsjtx

#endif  // KESTO_WSJTX_MESSAGES_H_
