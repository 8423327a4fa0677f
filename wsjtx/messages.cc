#include "wsjtx/messages.h"

#include <utility>

namespace kesto::wsjtx {
namespace {

// Reads one field that a sender may leave out: taken only when whole, the
// stream left where it was otherwise. False when it was not there.
template <typename T, typename Read>
bool ReadOptional(DataStream& in, T& field, Read read) {
  DataStream attempt = in;
  T value = read(attempt);
  if (!attempt.ok()) return false;
  field = std::move(value);
  in = attempt;
  return true;
}

std::string ReadUtf8(DataStream& in) { return in.Utf8(); }

Heartbeat ReadHeartbeat(DataStream& in) {
  Heartbeat h;
  // Everything after the id is optional: schema 2 senders stop there.
  ReadOptional(in, h.max_schema, [](DataStream& s) { return s.U32(); }) &&
      ReadOptional(in, h.version, ReadUtf8) && ReadOptional(in, h.revision, ReadUtf8);
  return h;
}

Status ReadStatus(DataStream& in) {
  Status s;
  s.dial_hz = in.U64();
  s.mode = in.Utf8();
  if (!in.ok()) return s;
  // Past the mode a cut field only loses what follows it.
  ReadOptional(in, s.dx_call, ReadUtf8) && ReadOptional(in, s.report, ReadUtf8) &&
      ReadOptional(in, s.tx_mode, ReadUtf8);
  return s;
}

QsoLogged ReadQsoLogged(DataStream& in) {
  QsoLogged q;
  q.time_off = in.DateTime();
  q.dx_call = in.Utf8();
  q.dx_grid = in.Utf8();
  q.tx_hz = in.U64();
  q.mode = in.Utf8();
  q.report_sent = in.Utf8();
  q.report_received = in.Utf8();
  q.tx_power = in.Utf8();
  q.comments = in.Utf8();
  q.name = in.Utf8();
  q.time_on = in.DateTime();
  if (!in.ok()) return q;
  // The later fields, each taken only when whole.
  std::string* optional[] = {&q.operator_call, &q.my_call, &q.my_grid, &q.exchange_sent,
                             &q.exchange_received};
  for (std::string* field : optional) {
    if (!ReadOptional(in, *field, ReadUtf8)) break;
  }
  return q;
}

}  // namespace

Decoded DecodeDatagram(std::span<const std::uint8_t> bytes) {
  Decoded d;
  if (bytes.size() > kMaxDatagramBytes) {
    d.outcome = Outcome::kOversized;
    return d;
  }
  DataStream in(bytes);
  const std::uint32_t magic = in.U32();
  d.schema = in.U32();
  d.type = in.U32();
  if (!in.ok()) {
    // Too short for a header: this protocol's only if what is there fits it.
    d.outcome = bytes.size() >= 4 && magic == kMagic ? Outcome::kCut : Outcome::kForeign;
    return d;
  }
  if (magic != kMagic || (d.schema != 2 && d.schema != 3) || d.type > kLastProtocolType) {
    d.outcome = Outcome::kForeign;
    return d;
  }
  d.id = in.Utf8();
  if (!in.ok()) {
    d.outcome = Outcome::kCut;
    return d;
  }
  switch (static_cast<MessageType>(d.type)) {
    case MessageType::kHeartbeat:
      d.message = ReadHeartbeat(in);
      break;
    case MessageType::kStatus:
      d.message = ReadStatus(in);
      break;
    case MessageType::kQsoLogged:
      d.message = ReadQsoLogged(in);
      break;
    case MessageType::kClose:
      d.message = Close{};
      break;
    case MessageType::kLoggedAdif:
      d.message = LoggedAdif{in.Utf8()};
      break;
    default:
      d.outcome = Outcome::kOtherType;
      return d;
  }
  if (!in.ok()) {
    d.outcome = Outcome::kCut;
    d.message = std::monostate{};
    return d;
  }
  d.outcome = Outcome::kMessage;
  return d;
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kMessage:
      return "message";
    case Outcome::kOtherType:
      return "other type";
    case Outcome::kForeign:
      return "foreign";
    case Outcome::kCut:
      return "cut";
    case Outcome::kOversized:
      return "oversized";
  }
  return "?";
}

}  // namespace kesto::wsjtx
