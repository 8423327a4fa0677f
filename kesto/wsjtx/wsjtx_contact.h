#ifndef KESTO_KESTO_WSJTX_WSJTX_CONTACT_H_
#define KESTO_KESTO_WSJTX_WSJTX_CONTACT_H_

// A contact WSJT-X (JTDX, JS8Call) reports as logged, as the log stores it.
//
// Both of its messages go through the ADIF import's mapping (adif/
// contact_adif.h), so a contact from WSJT-X is stored as its ADIF log would
// be imported: the call upper-cased, name capitalised, the date and time of
// Time On in UTC (seconds dropped), the mode's code (FT8, FT4, JT65, JS8) or,
// for a mode the log has no code for (MSK144, Q65, ...), the mode kept at
// the end of the comment as "[MSK144]", reports such as "-12" as the import
// stores them, and the comment. A QSO Logged message (type 5) is written as
// the ADIF record it stands for; its frequency, WSJT-X's Tx frequency (the
// dial plus the audio offset), is stored in kHz with two decimals as the add
// form shows a radio's. A Logged ADIF message (type 12) is read as the file
// it is. The QSL bits are those of a fresh add form (none). What the record
// has no place for goes into the log's companion file (CompanionEntryOf).

#include <cstdint>
#include <string>
#include <string_view>

#include "logdata/log_record.h"
#include "wsjtx/messages.h"

namespace kesto::wsjtx_log {

struct WsjtxContact {
  logdata::LogRecord record{};  // memory form
  std::string fault;            // set: there is no contact to log
  std::string adif;             // the ADI record it was read from
  std::string mode_text;        // the mode as the status row names it
};

// `station_call` is the log's own call: MY_CALL / STATION_CALLSIGN equal to
// it is no extra field.
WsjtxContact ContactOfQsoLogged(const wsjtx::QsoLogged& message, std::string_view station_call);
WsjtxContact ContactOfLoggedAdif(std::string_view adif, std::string_view station_call);

// The companion entry (logdata/log_companion.h) of `contact` as contact
// `number` of the log: what its record has no place for (grid, power,
// exchanges, time off, the seconds of Time On), kept as the ADIF import
// keeps such fields, so that an export gives them back. Empty when there
// is nothing to keep.
std::string CompanionEntryOf(const WsjtxContact& contact, std::string_view station_call,
                             std::int32_t number);

// The ADI record a QSO Logged message stands for (the fields WSJT-X writes
// in its own ADIF log for it).
std::string AdifOfQsoLogged(const wsjtx::QsoLogged& message);

// "YYYYMMDD" and "HHMMSS" in UTC of a time as sent; false for a date out of
// reach.
bool UtcOf(const wsjtx::StreamDateTime& time, std::string& date, std::string& hhmmss);

}  // namespace kesto::wsjtx_log

#endif  // KESTO_KESTO_WSJTX_WSJTX_CONTACT_H_
