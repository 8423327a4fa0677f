/*
 * Checks how a QSO Logged message and the text of a Logged ADIF message become a contact, and
 * which input is refused. Binary messages are built from a QsoFixture and go through the real
 * decoder, while ADIF text is handed over directly. Fields outside the record are read back from a
 * companion image held in memory, so these tests open no log.
 */
#include "kesto/wsjtx/wsjtx_contact.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "logdata/log_companion.h"
#include "logdata/mode_codes.h"
#include "tests/support/process_time_zone.h"
#include "wsjtx/tests/datagram_builder.h"

namespace kesto::wsjtx_log {
namespace {

namespace f = logdata::field;
using wsjtx::testing::QsoFixture;

// std::get throws if the datagram decodes to another kind of message, so a broken fixture fails
// the test instead of passing an empty contact on.
wsjtx::QsoLogged MessageOf(const QsoFixture& q) {
  const auto bytes = wsjtx::testing::QsoLoggedDatagram(q);
  return std::get<wsjtx::QsoLogged>(wsjtx::DecodeDatagram(bytes).message);
}

// The value of field `name` in the companion entry of contact 2 made for
// `c`, "(none)" when it keeps none of that name.
std::string ExtraValue(const WsjtxContact& c, const std::string& name) {
  // The scanner expects a whole companion file, so the header goes before the single entry.
  const std::string image = logdata::CompanionHeader() + CompanionEntryOf(c, "W1AW", 2);
  logdata::CompanionScanner scanner(image);
  logdata::CompanionScanner::Entry entry;
  if (!scanner.Next(entry)) return "(none)";
  EXPECT_EQ(entry.record, 2);
  std::string_view rest = entry.fields;
  for (int i = 0; i < entry.count && !rest.empty(); ++i) {
    // Each field is one byte of name length, the name, four bytes of value length with the lowest
    // first, then the value.
    const std::size_t n = static_cast<std::uint8_t>(rest[0]);
    const std::string_view field_name = rest.substr(1, n);
    const auto* v = reinterpret_cast<const std::uint8_t*>(rest.data() + 1 + n);
    // The top byte is widened before the shift, which could otherwise run into the sign bit of an
    // int.
    const std::size_t size = v[0] | v[1] << 8 | v[2] << 16 | static_cast<std::size_t>(v[3]) << 24;
    const std::string_view value = rest.substr(1 + n + 4, size);
    if (field_name == name) return std::string(value);
    // Steps over the whole field: TX_PWR with the value 50 takes 1 + 6 + 4 + 2 = 13 bytes.
    rest.remove_prefix(1 + n + 4 + size);
  }
  return "(none)";
}

TEST(WsjtxContactTest, QsoLoggedAndLoggedAdifGiveTheSameRecord) {
  QsoFixture q;
  q.tx_hz = 14075520;  // what the ADIF message writes with its six decimals too
  const WsjtxContact from5 = ContactOfQsoLogged(MessageOf(q), "W1AW");
  const WsjtxContact from12 = ContactOfLoggedAdif(wsjtx::testing::AdifOf(q), "W1AW");
  for (const WsjtxContact* c : {&from5, &from12}) {
    ASSERT_EQ(c->fault, "");
    const logdata::LogRecord& r = c->record;
    EXPECT_EQ(logdata::GetText(r, f::Call), "JA1XYZ");
    EXPECT_EQ(logdata::GetText(r, f::Date), "123126");
    // The record keeps hours and minutes only; the full 235815 is checked below as TIME_ON.
    EXPECT_EQ(logdata::GetText(r, f::Time), "2358");
    EXPECT_EQ(logdata::GetInt(r, f::Mode), logdata::kModeFt8);
    EXPECT_EQ(logdata::GetInt(r, f::SntRST), -12);
    EXPECT_EQ(logdata::GetInt(r, f::RcvRST), -7);
    EXPECT_EQ(logdata::GetText(r, f::Name), "Taro");
    EXPECT_EQ(logdata::GetText(r, f::Cmnt), "tnx");
    EXPECT_EQ(logdata::GetByte(r, f::QSL), 0);
    EXPECT_EQ(c->mode_text, "FT8");
    // What the record has no place for, for the log's companion file.
    EXPECT_EQ(ExtraValue(*c, "GRIDSQUARE"), "PM95");
    EXPECT_EQ(ExtraValue(*c, "TX_PWR"), "50");
    EXPECT_EQ(ExtraValue(*c, "MY_GRIDSQUARE"), "FN31");
    EXPECT_EQ(ExtraValue(*c, "STATION_CALLSIGN"), "(none)");  // the log's own call
    EXPECT_EQ(ExtraValue(*c, "TIME_ON"), "235815");           // its seconds
  }
  // The one value that differs by source: the binary message's hertz are written with two decimals
  // of a kHz, while the ADIF text's six decimals of a MHz leave three.
  EXPECT_EQ(logdata::GetText(from5.record, f::Freq), "14075.52");
  EXPECT_EQ(logdata::GetText(from12.record, f::Freq), "14075.520");
}

TEST(WsjtxContactTest, ModesFrequenciesAndExchanges) {
  struct Case {
    const char* mode;
    std::uint64_t hz;
    std::int16_t code;
    const char* freq;
    const char* comment;
    const char* shown;
  };
  // Hertz become kHz rounded to two decimals: 1840123456 is 1840123.456, stored as 1840123.46.
  // MSK144 has no mode code, so its name is added to the comment in brackets and is still the mode
  // shown.
  const Case cases[] = {
      {"FT8", 14074000, logdata::kModeFt8, "14074.00", "tnx", "FT8"},
      {"FT4", 7047500, logdata::kModeFt4, "7047.50", "tnx", "FT4"},
      {"JT65", 50276000, logdata::kModeJt65, "50276.00", "tnx", "JT65"},
      {"JS8", 7078000, logdata::kModeJs8, "7078.00", "tnx", "JS8"},
      {"MSK144", 50260000, logdata::kNoMode, "50260.00", "tnx [MSK144]", "MSK144"},
      {"FT8", 1840123456, logdata::kModeFt8, "1840123.46", "tnx", "FT8"},
  };
  for (const Case& c : cases) {
    QsoFixture q;
    q.mode = c.mode;
    q.tx_hz = c.hz;
    // The exchange is expected back whole, space included, as text and not as a number.
    q.exchange_sent = "599 001";
    const WsjtxContact w = ContactOfQsoLogged(MessageOf(q), "W1AW");
    ASSERT_EQ(w.fault, "") << c.mode;
    EXPECT_EQ(logdata::GetInt(w.record, f::Mode), c.code) << c.mode;
    EXPECT_EQ(logdata::GetText(w.record, f::Freq), c.freq) << c.mode;
    EXPECT_EQ(logdata::GetText(w.record, f::Cmnt), c.comment) << c.mode;
    EXPECT_EQ(w.mode_text, c.shown) << c.mode;
    EXPECT_EQ(ExtraValue(w, "STX_STRING"), "599 001") << c.mode;
  }
}

TEST(WsjtxContactTest, TimesAreTakenToUtc) {
  test_support::ProcessTimeZone zone;
  // A POSIX zone five hours behind UTC with no daylight rule, so the local time case gives the
  // same result on any machine and date.
  zone.Set("EST5");
  struct Case {
    std::uint8_t spec;
    std::int32_t offset;
    const char* date;
    const char* time;
  };
  // 30 December 2026, 23:30 as sent.
  const Case cases[] = {
      {1, 0, "20261230", "233000"},
      {2, 3600, "20261230", "223000"},   // an hour east of UTC
      {2, -7200, "20261231", "013000"},  // two hours west: the next day
      {0, 0, "20261231", "043000"},      // local time of this machine, UTC-5
  };
  for (const Case& c : cases) {
    wsjtx::StreamDateTime t;
    t.julian_day = wsjtx::testing::DatagramBuilder::JulianDay(2026, 12, 30);
    // 23:30 is 1410 minutes, or 84600000 ms after midnight. It is late enough that a zone west of
    // UTC moves the date as well as the time.
    t.ms_of_day = (23 * 60 + 30) * 60000;
    t.time_spec = c.spec;
    // The offset counts seconds east of UTC and is taken away: 3600 turns 23:30 into 22:30, and
    // -7200 turns it into 01:30 of the next day.
    t.offset_seconds = c.offset;
    std::string date, time;
    ASSERT_TRUE(UtcOf(t, date, time));
    // int{} makes the spec print as a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(date, c.date) << int{c.spec} << " " << c.offset;
    EXPECT_EQ(time, c.time) << int{c.spec} << " " << c.offset;
  }
  wsjtx::StreamDateTime bad;
  // A day number this far back is refused with false, not turned into a date.
  bad.julian_day = 1;
  std::string date, time;
  EXPECT_FALSE(UtcOf(bad, date, time));
}

// Only the presence of a fault is checked, so its wording may change without breaking this test.
TEST(WsjtxContactTest, WhatIsNoContact) {
  QsoFixture q;
  q.call = "";
  EXPECT_NE(ContactOfQsoLogged(MessageOf(q), "W1AW").fault, "");
  EXPECT_NE(ContactOfLoggedAdif("<call:5>K1ABC", "W1AW").fault, "");  // no date, no end
  // The stated length of 99 runs past the end of the text, which must give a fault and not a
  // shortened call.
  EXPECT_NE(ContactOfLoggedAdif("<call:99>K1ABC<eor>", "W1AW").fault, "");
  EXPECT_NE(ContactOfLoggedAdif("", "W1AW").fault, "");
}

}  // namespace
}  // namespace kesto::wsjtx_log
