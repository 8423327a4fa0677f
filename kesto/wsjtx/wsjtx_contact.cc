/*
 * Maps a logged-contact message to a record of the log, with ADIF text as the common ground. A QSO
 * Logged message is first written out as one ADI record, which then takes the same road through
 * ContactOfLoggedAdif as text that arrived as ADIF. The text stays in the WsjtxContact, because
 * CompanionEntryOf parses it a second time. Failures are carried in `fault`, so a caller looks
 * there before it uses the record.
 */
#include "kesto/wsjtx/wsjtx_contact.h"

#include <cstdio>
#include <ctime>

#include "adif/adi_reader.h"
#include "adif/contact_adif.h"
#include "kesto/entry/rig_proposal.h"
#include "logdata/mode_codes.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"

namespace kesto::wsjtx_log {
namespace {

namespace f = logdata::field;

// 1 January 1970 as a Julian day number.
constexpr std::int64_t kUnixEpochJulianDay = 2440588;

void Field(std::string& out, std::string_view name, std::string_view value) {
  if (!value.empty()) adif::AppendField(out, name, value, " ");
}

// MHz with five decimals of a frequency in Hz rounded to 10 Hz, which the
// import stores as kHz with two: 14075523 Hz -> "14.07552" -> "14075.52".
std::string MhzOfHz(std::uint64_t hz) {
  // Rounding comes before the split, so a carry reaches the MHz: 13999995 Hz makes 1400000 tens
  // and thus "14.00000".
  const std::uint64_t tens = (hz + 5) / 10;
  char text[40];
  std::snprintf(text, sizeof text, "%llu.%05llu", static_cast<unsigned long long>(tens / 100000),
                static_cast<unsigned long long>(tens % 100000));
  return text;
}

}  // namespace

// Leaves `date` and `hhmmss` untouched when it returns false. A time_spec other than 0 or 2 is
// taken as UTC already.
bool UtcOf(const wsjtx::StreamDateTime& time, std::string& date, std::string& hhmmss) {
  // Far enough for any contact, near enough that no arithmetic overflows.
  if (time.julian_day < kUnixEpochJulianDay - 365 * 200 ||
      time.julian_day > kUnixEpochJulianDay + 365 * 200 || time.ms_of_day >= 86400000u)
    return false;
  const std::int64_t day_seconds = time.ms_of_day / 1000;
  std::int64_t t = (time.julian_day - kUnixEpochJulianDay) * 86400 + day_seconds;
  if (time.time_spec == 2) {
    // The offset is how far the sent clock is ahead of UTC: 01:00 at 7200 seconds is 23:00 UTC of
    // the day before.
    t -= time.offset_seconds;
  } else if (time.time_spec == 0) {
    // Local time of this machine, which is where the sender runs.
    std::tm local{};
    const std::time_t midnight = static_cast<std::time_t>(t - day_seconds);
    gmtime_r(&midnight, &local);  // the calendar day, read back as local below
    local.tm_hour = static_cast<int>(day_seconds / 3600);
    local.tm_min = static_cast<int>(day_seconds / 60 % 60);
    local.tm_sec = static_cast<int>(day_seconds % 60);
    // Lets mktime work out whether daylight time held on that date; the 0 left by gmtime_r would
    // claim standard time and put summer contacts off by the daylight shift.
    local.tm_isdst = -1;
    t = static_cast<std::int64_t>(std::mktime(&local));
  }
  const std::time_t utc_time = static_cast<std::time_t>(t);
  std::tm utc{};
  if (gmtime_r(&utc_time, &utc) == nullptr) return false;
  char d[48], h[48];
  std::snprintf(d, sizeof d, "%04d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  std::snprintf(h, sizeof h, "%02d%02d%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
  date = d;
  hhmmss = h;
  return true;
}

std::string AdifOfQsoLogged(const wsjtx::QsoLogged& m) {
  std::string out;
  std::string on_date, on_time, off_date, off_time;
  // A time that cannot be converted drops both its date and its time field, while the rest of the
  // record is still written.
  const bool on = UtcOf(m.time_on, on_date, on_time);
  const bool off = UtcOf(m.time_off, off_date, off_time);
  Field(out, "CALL", m.dx_call);
  Field(out, "GRIDSQUARE", m.dx_grid);
  Field(out, "MODE", m.mode);
  Field(out, "RST_SENT", m.report_sent);
  Field(out, "RST_RCVD", m.report_received);
  if (on) {
    Field(out, "QSO_DATE", on_date);
    Field(out, "TIME_ON", on_time);
  }
  if (off) {
    Field(out, "QSO_DATE_OFF", off_date);
    Field(out, "TIME_OFF", off_time);
  }
  if (m.tx_hz > 0) Field(out, "FREQ", MhzOfHz(m.tx_hz));
  Field(out, "STATION_CALLSIGN", m.my_call);
  Field(out, "MY_GRIDSQUARE", m.my_grid);
  Field(out, "TX_PWR", m.tx_power);
  Field(out, "COMMENT", m.comments);
  Field(out, "NAME", m.name);
  Field(out, "OPERATOR", m.operator_call);
  Field(out, "STX_STRING", m.exchange_sent);
  Field(out, "SRX_STRING", m.exchange_received);
  out += "<EOR>\n";
  return out;
}

WsjtxContact ContactOfQsoLogged(const wsjtx::QsoLogged& message, std::string_view station_call) {
  return ContactOfLoggedAdif(AdifOfQsoLogged(message), station_call);
}

WsjtxContact ContactOfLoggedAdif(std::string_view adif_text, std::string_view station_call) {
  WsjtxContact c;
  c.adif = std::string(adif_text);
  adif::AdiReader reader(c.adif);
  adif::AdiRecord record;
  // Only the first record counts; text with neither a record nor a parse error ends as "no ADIF
  // record".
  if (!reader.Next(record)) {
    c.fault = reader.error() ? "not ADIF: " + reader.error()->message : "no ADIF record";
    return c;
  }
  const adif::ImportedContact imported = adif::ContactOfAdif(record, station_call);
  if (!imported.fault.empty()) {
    c.fault = imported.fault;
    return c;
  }
  c.record = imported.memory;
  // A fresh contact of the add form, whatever an ADIF field said.
  logdata::SetByte(c.record, f::QSL, 0);
  logdata::SetByte(c.record, f::DelMark, logdata::kDelMarkNew);
  // Where the record holds no mode code, the status row takes the name the import set aside for
  // the comment.
  const std::int16_t code = logdata::GetInt(c.record, f::Mode);
  c.mode_text = code != logdata::kNoMode ? entry::ModeBoxText(code) : imported.mode_in_comment;
  return c;
}

std::string CompanionEntryOf(const WsjtxContact& contact, std::string_view station_call,
                             std::int32_t number) {
  std::string entries;
  adif::AdiReader reader(contact.adif);
  adif::AdiRecord record;
  // The text is mapped again because WsjtxContact does not keep the ImportedContact; a contact
  // with a fault yields an empty entry.
  if (!contact.fault.empty() || !reader.Next(record)) return entries;
  const adif::ImportedContact imported = adif::ContactOfAdif(record, station_call);
  adif::AppendFieldsWithoutPlace(record, imported, logdata::PackRecord(contact.record),
                                 station_call, number, entries);
  return entries;
}

}  // namespace kesto::wsjtx_log
