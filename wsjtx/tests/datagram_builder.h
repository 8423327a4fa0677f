/*
 * Builds test messages field by field. DatagramBuilder appends to one vector and returns itself,
 * so a chain of calls reads in wire order; it does not check that the fields suit the type, which
 * is left to the caller. QsoFixture holds the values of one contact, and both the binary QSO
 * Logged message and the ADIF text are made from it, so a test changes a field once for either
 * form.
 */
#ifndef KESTO_WSJTX_TESTS_DATAGRAM_BUILDER_H_
#define KESTO_WSJTX_TESTS_DATAGRAM_BUILDER_H_

// Datagrams written by hand in the tests, in the published layout of WSJT-X's
// messages (wsjtx/messages.h): big-endian integers, utf8 texts with their
// 32-bit length (0xffffffff for a null text), QDateTime as Julian day,
// milliseconds and time spec.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::wsjtx::testing {

class DatagramBuilder {
 public:
  // The header: magic, schema, type and id.
  DatagramBuilder(std::uint32_t type, std::string_view id = "WSJT-X", std::uint32_t schema = 3,
                  std::uint32_t magic = 0xadbccbda) {
    // The wire order is the reverse of the parameters' for the first three fields: magic, schema,
    // type.
    U32(magic).U32(schema).U32(type).Utf8(id);
  }
  DatagramBuilder& U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  DatagramBuilder& Bool(bool v) { return U8(v ? 1 : 0); }
  DatagramBuilder& U32(std::uint32_t v) {
    // Highest byte first: 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    return *this;
  }
  DatagramBuilder& U64(std::uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8)
      bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    return *this;
  }
  DatagramBuilder& Utf8(std::string_view text) {
    // The length counts bytes, not characters, so a two-byte UTF-8 letter adds 2.
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  DatagramBuilder& NullUtf8() { return U32(0xffffffffu); }
  // A UTC date and time (time spec 1) of a civil date.
  DatagramBuilder& UtcDateTime(int year, int month, int day, int hour, int minute, int second = 0) {
    // For 23:59:15 this is 86355 seconds, so 86355000 ms; a whole day in milliseconds still fits
    // an int.
    return DateTime(JulianDay(year, month, day), ((hour * 60 + minute) * 60 + second) * 1000, 1);
  }
  DatagramBuilder& DateTime(std::int64_t julian_day, std::uint32_t ms, std::uint8_t spec,
                            std::int32_t offset_seconds = 0) {
    U64(static_cast<std::uint64_t>(julian_day)).U32(ms).U8(spec);
    // Only spec 2 carries an offset, as DataStream::DateTime expects; written for another spec,
    // its four bytes would be read as the next field.
    if (spec == 2) U32(static_cast<std::uint32_t>(offset_seconds));
    return *this;
  }
  // The reference lasts only as long as the builder; the helpers below return a vector by value,
  // which copies it in time.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // The Julian day number of a Gregorian date (2451545 for 1 January 2000).
  static std::int64_t JulianDay(int year, int month, int day) {
    // Counts years from March, so that a leap day falls at the end: a is 1 for January and
    // February, which belong to the year before. 1 January 2000 gives a = 1, y = 6799, m = 10.
    const int a = (14 - month) / 12;
    const std::int64_t y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days before month m: 31 for April (m = 1), 306 for
    // January (m = 10).
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A QSO Logged message (type 5) in WSJT-X 2.5's layout, with the fields a
// test varies.
struct QsoFixture {
  std::string call = "JA1XYZ";
  std::string grid = "PM95";
  std::uint64_t tx_hz = 14075523;
  std::string mode = "FT8";
  std::string sent = "-12";
  std::string received = "-07";
  std::string power = "50";
  std::string comments = "tnx";
  std::string name = "Taro";
  int year = 2026, month = 12, day = 31, hour = 23, minute = 58, second = 15;
  std::string my_call = "W1AW";
  std::string my_grid = "FN31";
  std::string exchange_sent;
  std::string exchange_received;
  std::string propagation;  // WSJT-X 2.6's field after the exchange, when set
};

inline std::vector<std::uint8_t> QsoLoggedDatagram(const QsoFixture& q,
                                                   std::string_view id = "WSJT-X") {
  DatagramBuilder b(5, id);
  // The contact ends one minute after it starts, 23:58 to 23:59 by default. A start at minute 59
  // keeps that minute, so nothing carries into the hour.
  b.UtcDateTime(q.year, q.month, q.day, q.hour, q.minute + 1 > 59 ? q.minute : q.minute + 1,
                q.second)
      .Utf8(q.call)
      .Utf8(q.grid)
      .U64(q.tx_hz)
      .Utf8(q.mode)
      .Utf8(q.sent)
      .Utf8(q.received)
      .Utf8(q.power)
      .Utf8(q.comments)
      .Utf8(q.name)
      .UtcDateTime(q.year, q.month, q.day, q.hour, q.minute, q.second)
      .Utf8("")
      .Utf8(q.my_call)
      .Utf8(q.my_grid)
      .Utf8(q.exchange_sent)
      .Utf8(q.exchange_received);
  // An empty value leaves the field out altogether instead of sending a text of length 0.
  if (!q.propagation.empty()) b.Utf8(q.propagation);
  return b.bytes();
}

// The Logged ADIF message (type 12) WSJT-X sends beside it.
inline std::string AdifOf(const QsoFixture& q) {
  // ADIF puts the value's length in the tag: call with JA1XYZ becomes "<call:6>JA1XYZ ".
  auto field = [](std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value) +
           " ";
  };
  char date[16], time[16], mhz[32];
  std::snprintf(date, sizeof date, "%04d%02d%02d", q.year, q.month, q.day);
  std::snprintf(time, sizeof time, "%02d%02d%02d", q.hour, q.minute, q.second);
  // Hz to MHz in whole numbers: 14075523 gives 14.075523, and the zero padding keeps 7000500 as
  // 7.000500.
  std::snprintf(mhz, sizeof mhz, "%llu.%06llu", static_cast<unsigned long long>(q.tx_hz / 1000000),
                static_cast<unsigned long long>(q.tx_hz % 1000000));
  std::string text = "\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n";
  text += field("call", q.call) + field("gridsquare", q.grid) + field("mode", q.mode) +
          field("rst_sent", q.sent) + field("rst_rcvd", q.received) + field("qso_date", date) +
          field("time_on", time) + field("qso_date_off", date) + field("time_off", time) +
          field("band", "20m") + field("freq", mhz) + field("station_callsign", q.my_call) +
          field("my_gridsquare", q.my_grid) + field("tx_pwr", q.power) +
          field("comment", q.comments) + field("name", q.name) + "<EOR>";
  return text;
}

inline std::vector<std::uint8_t> LoggedAdifDatagram(const QsoFixture& q,
                                                    std::string_view id = "WSJT-X") {
  return DatagramBuilder(12, id).Utf8(AdifOf(q)).bytes();
}

// A Status message (type 1) with the fields of WSJT-X 2.5.
inline std::vector<std::uint8_t> StatusDatagram(std::uint64_t dial_hz, std::string_view mode,
                                                std::string_view id = "WSJT-X") {
  // ReadStatus stops after the repeated mode, so everything from the first Bool on is trailing
  // data the decoder has to ignore.
  return DatagramBuilder(1, id)
      .U64(dial_hz)
      .Utf8(mode)
      .Utf8("JA1XYZ")
      .Utf8("-12")
      .Utf8(mode)
      .Bool(false)
      .Bool(false)
      .Bool(true)
      .U32(1200)
      .U32(1500)
      .Utf8("W1AW")
      .Utf8("FN31")
      .Utf8("PM95")
      .Bool(false)
      .NullUtf8()
      .Bool(false)
      .U8(0)
      .U32(0xffffffffu)
      .U32(15)
      .Utf8("Default")
      .bytes();
}

}  // namespace kesto::wsjtx::testing

#endif  // KESTO_WSJTX_TESTS_DATAGRAM_BUILDER_H_
