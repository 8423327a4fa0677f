/*
 * Checks DecodeDatagram, which turns the bytes of one datagram into a Decoded: an outcome, the
 * header's schema, type and id, and a variant holding the message. The builders write bytes as a
 * sender would, Decode passes them on, and each test compares the result with what went in. The
 * earlier tests take datagrams with extra, missing or null fields; the last one looks mainly at
 * refusals and where the line between them lies. Tests assert kMessage before std::get, which
 * throws when the variant holds something else.
 */
#include "wsjtx/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wsjtx/tests/datagram_builder.h"

namespace kesto::wsjtx {
namespace {

using testing::DatagramBuilder;
using testing::QsoFixture;

// Callers pass temporaries and read texts from the result after the bytes are gone, so these tests
// need a Decoded to own its strings.
Decoded Decode(const std::vector<std::uint8_t>& bytes) {
  return DecodeDatagram(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

TEST(WsjtxMessagesTest, QsoLoggedGivesEveryField) {
  QsoFixture q;
  q.exchange_sent = "599 001";
  q.exchange_received = "599 123";
  const Decoded d = Decode(testing::QsoLoggedDatagram(q, "JTDX"));
  ASSERT_EQ(d.outcome, Outcome::kMessage);
  EXPECT_EQ(d.schema, 3u);
  EXPECT_EQ(d.type, 5u);
  EXPECT_EQ(d.id, "JTDX");
  const auto& m = std::get<QsoLogged>(d.message);
  EXPECT_EQ(m.dx_call, "JA1XYZ");
  EXPECT_EQ(m.dx_grid, "PM95");
  EXPECT_EQ(m.tx_hz, 14075523u);
  EXPECT_EQ(m.mode, "FT8");
  EXPECT_EQ(m.report_sent, "-12");
  EXPECT_EQ(m.report_received, "-07");
  EXPECT_EQ(m.tx_power, "50");
  EXPECT_EQ(m.comments, "tnx");
  EXPECT_EQ(m.name, "Taro");
  EXPECT_EQ(m.time_on.julian_day, DatagramBuilder::JulianDay(2026, 12, 31));
  // 23:58:15 is 86,295 seconds into the day, so 86,295,000 ms.
  EXPECT_EQ(m.time_on.ms_of_day, ((23 * 60 + 58) * 60 + 15) * 1000u);
  EXPECT_EQ(m.time_on.time_spec, 1);
  EXPECT_EQ(m.my_call, "W1AW");
  EXPECT_EQ(m.my_grid, "FN31");
  EXPECT_EQ(m.exchange_sent, "599 001");
  EXPECT_EQ(m.exchange_received, "599 123");
}

TEST(WsjtxMessagesTest, FieldsPastTheKnownOnesAreIgnored) {
  QsoFixture q;
  q.propagation = "TR";  // WSJT-X 2.6
  std::vector<std::uint8_t> bytes = testing::QsoLoggedDatagram(q);
  // Two bytes are too few even for a text's four-byte length, so a decoder that tried to read on
  // here would report a cut.
  bytes.insert(bytes.end(), {0xde, 0xad});  // and whatever a later version adds
  const Decoded d = Decode(bytes);
  ASSERT_EQ(d.outcome, Outcome::kMessage);
  EXPECT_EQ(std::get<QsoLogged>(d.message).dx_call, "JA1XYZ");
  // Empty shows that the propagation text was not taken for the exchange before it.
  EXPECT_EQ(std::get<QsoLogged>(d.message).exchange_received, "");
}

TEST(WsjtxMessagesTest, OlderQsoLoggedWithoutTheLaterFieldsIsTaken) {
  // WSJT-X 1.9 ends after the time on.
  DatagramBuilder b(5, "WSJT-X", 2);
  b.UtcDateTime(2020, 1, 2, 3, 5).Utf8("K1ABC").Utf8("").U64(7074500).Utf8("FT8");
  // The time on is a minute before the time off, so mixing up the two would show: 03:04 is 184
  // minutes, or 11,040,000 ms.
  b.Utf8("+03").Utf8("-10").Utf8("").Utf8("").Utf8("").UtcDateTime(2020, 1, 2, 3, 4);
  const Decoded d = Decode(b.bytes());
  ASSERT_EQ(d.outcome, Outcome::kMessage);
  EXPECT_EQ(d.schema, 2u);
  EXPECT_EQ(std::get<QsoLogged>(d.message).my_call, "");
  EXPECT_EQ(std::get<QsoLogged>(d.message).time_on.ms_of_day, (3 * 60 + 4) * 60000u);
}

TEST(WsjtxMessagesTest, NullTextsAndTimeSpecs) {
  DatagramBuilder b(5);
  // A spec of 2 is followed by a signed offset from UTC in seconds, which must be consumed for the
  // fields after it to line up.
  b.DateTime(2459000, 0, 2, -3600).Utf8("K1ABC").NullUtf8().U64(7074500).Utf8("FT4");
  // The five nulls are both reports, the power, the comments and the name.
  b.NullUtf8().NullUtf8().NullUtf8().NullUtf8().NullUtf8().DateTime(2459000, 60000, 2, 7200);
  const Decoded d = Decode(b.bytes());
  ASSERT_EQ(d.outcome, Outcome::kMessage);
  const auto& m = std::get<QsoLogged>(d.message);
  EXPECT_EQ(m.dx_grid, "");
  EXPECT_EQ(m.time_off.offset_seconds, -3600);
  EXPECT_EQ(m.time_on.time_spec, 2);
  EXPECT_EQ(m.time_on.offset_seconds, 7200);
  // A named time zone (spec 3) cannot be read past.
  DatagramBuilder zone(5);
  zone.DateTime(2459000, 0, 3).Utf8("K1ABC");
  EXPECT_EQ(Decode(zone.bytes()).outcome, Outcome::kCut);
}

TEST(WsjtxMessagesTest, TheOtherMessagesALoggerReads) {
  Decoded heartbeat = Decode(DatagramBuilder(0).U32(3).Utf8("2.6.1").Utf8("abc").bytes());
  ASSERT_EQ(heartbeat.outcome, Outcome::kMessage);
  EXPECT_EQ(std::get<Heartbeat>(heartbeat.message).max_schema, 3u);
  EXPECT_EQ(std::get<Heartbeat>(heartbeat.message).version, "2.6.1");
  // Schema 2 heartbeats have no more than the id.
  Decoded old = Decode(DatagramBuilder(0, "WSJT-X", 2).bytes());
  ASSERT_EQ(old.outcome, Outcome::kMessage);
  EXPECT_EQ(std::get<Heartbeat>(old.message).max_schema, 0u);

  Decoded status = Decode(testing::StatusDatagram(14074000, "FT8"));
  ASSERT_EQ(status.outcome, Outcome::kMessage);
  EXPECT_EQ(std::get<Status>(status.message).dial_hz, 14074000u);
  EXPECT_EQ(std::get<Status>(status.message).mode, "FT8");
  EXPECT_EQ(std::get<Status>(status.message).dx_call, "JA1XYZ");

  EXPECT_EQ(Decode(DatagramBuilder(6).bytes()).outcome, Outcome::kMessage);
  Decoded adif = Decode(DatagramBuilder(12).Utf8("<call:4>K1AB <eor>").bytes());
  ASSERT_EQ(adif.outcome, Outcome::kMessage);
  EXPECT_EQ(std::get<LoggedAdif>(adif.message).adif, "<call:4>K1AB <eor>");
  // A decode (type 2) is this protocol, of no use to a logger.
  EXPECT_EQ(Decode(DatagramBuilder(2).Bool(true).bytes()).outcome, Outcome::kOtherType);
}

// Every datagram that is not whole, not this protocol or too long.
TEST(WsjtxMessagesTest, DatagramsThatAreDropped) {
  const std::vector<std::uint8_t> qso = testing::QsoLoggedDatagram(QsoFixture{});
  // Where the time on of that datagram ends: the header (12 + 4 + 6), then
  // 13 + 4+6 + 4+4 + 8 + 4+3 + 4+3 + 4+3 + 4+2 + 4+3 + 4+4, then 13.
  const std::size_t time_on_end = 22 + 13 + 10 + 8 + 8 + 7 + 7 + 7 + 6 + 7 + 8 + 13;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Outcome outcome;
  };
  // Foreign means the header rules the datagram out: part of the magic, another magic, a schema
  // other than 2 or 3, or an unknown type. Cut means the magic is right but the bytes run out, as
  // with an id of 256 bytes of which one is there. The QSO is cut at 115 bytes and whole at 116,
  // where its time on ends. The oversized row is all zeros, without the magic, so its outcome
  // shows that size is judged first.
  std::vector<Case> cases = {
      {"empty", {}, Outcome::kForeign},
      {"two bytes of the magic", {0xad, 0xbc}, Outcome::kForeign},
      {"the magic alone", {0xad, 0xbc, 0xcb, 0xda}, Outcome::kCut},
      {"another magic", DatagramBuilder(5, "WSJT-X", 3, 0xadbccbdb).bytes(), Outcome::kForeign},
      {"schema 1", DatagramBuilder(0, "WSJT-X", 1).bytes(), Outcome::kForeign},
      {"schema 4", DatagramBuilder(0, "WSJT-X", 4).bytes(), Outcome::kForeign},
      {"type 16", DatagramBuilder(16).bytes(), Outcome::kForeign},
      {"id longer than the datagram",
       {0xad, 0xbc, 0xcb, 0xda, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 1, 0, 'W'},
       Outcome::kCut},
      {"text length 0xfffffffe", DatagramBuilder(12).U32(0xfffffffeu).bytes(), Outcome::kCut},
      {"status without its mode", DatagramBuilder(1).U64(14074000).bytes(), Outcome::kCut},
      {"qso cut in its time on",
       std::vector<std::uint8_t>(qso.begin(), qso.begin() + time_on_end - 1), Outcome::kCut},
      {"qso cut after its time on",
       std::vector<std::uint8_t>(qso.begin(), qso.begin() + time_on_end), Outcome::kMessage},
      {"oversized", std::vector<std::uint8_t>(kMaxDatagramBytes + 1, 0), Outcome::kOversized},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.bytes);
    EXPECT_EQ(d.outcome, c.outcome) << c.what << ": " << OutcomeName(d.outcome);
    // A refused datagram must leave no half-read message for a caller to pick up.
    if (d.outcome != Outcome::kMessage) {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(d.message)) << c.what;
    }
  }
  // Every cut of the QSO before its time on is complete is dropped.
  for (std::size_t n = 0; n < time_on_end; ++n) {
    // Only kMessage is ruled out, as the reason changes along the way: two bytes are foreign, the
    // four of the magic are a cut.
    const Decoded d = Decode(std::vector<std::uint8_t>(qso.begin(), qso.begin() + n));
    EXPECT_NE(d.outcome, Outcome::kMessage) << "cut at " << n;
  }
}

}  // namespace
}  // namespace kesto::wsjtx
