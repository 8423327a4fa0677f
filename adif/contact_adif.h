#ifndef KESTO_ADIF_CONTACT_ADIF_H_
#define KESTO_ADIF_CONTACT_ADIF_H_

// One contact as one ADIF record, both ways.
//
//   log field  ADIF field                   note
//   ---------  ---------------------------  ------------------------------------
//   Call       CALL                         upper-cased on import
//   Date       QSO_DATE                     YYYYMMDD; the log holds 1980-2079
//   Time       TIME_ON                      HHMM (the seconds in the companion)
//   Freq       FREQ, BAND                   MHz = kHz / 1000, as many decimals as
//                                           the stored text has; BAND only when
//                                           the frequency lies in a band
//   Mode       MODE, SUBMODE                adif_modes.h
//   SntRST     RST_SENT                     when not 0
//   RcvRST     RST_RCVD                     when not 0
//   Name       NAME                         capitalised on import (NAMECAS2)
//   Qth        QTH                          capitalised on import
//   Cmnt       COMMENT
//   QSL        QSL_SENT, QSL_RCVD           Y = card sent / received; R = card
//                                           asked for ("He wants" / "You want")
//   SelCal     APP_KESTO_SELCAL
//   DelMark    APP_KESTO_DELMARK            when not 0 (32 = undeleted)
//   (control)  STATION_CALLSIGN, OPERATOR   the log's own call
//
// Whatever the standard fields cannot carry exactly (a text with letters
// ASCII lacks, a stored frequency or date that is not one, a mode code ADIF
// has no word for, QSL bits that say more than two letters can) is written
// besides in APP_KESTO_CALL, _NAME, _QTH, _CMNT, _FREQ, _DATE, _TIME, _MODE
// or _QSL. Export decides this by importing its own standard fields and
// comparing, so an export imported again gives back the stored bytes. The
// texts of APP_KESTO_ fields are EscapedText() (adif_text.h) and come back
// exactly as they are, without capitalising.
//
// What the record cannot hold at all (any other field, and a standard field
// whose value the record changes) goes into the contact's companion fields
// (logdata/log_companion.h); the export writes them back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adi_reader.h"
#include "logdata/log_companion.h"
#include "logdata/log_record.h"

namespace kesto::adif {

// Conversions of single fields, used by import and by export's check.
// Each returns nothing when the text is not what the field needs.
std::optional<std::string> MhzOfKhz(std::string_view khz);  // "14070.00" -> "14.07000"
std::optional<std::string> KhzOfMhz(std::string_view mhz);  // "14.074" -> "14074.00"
std::optional<std::string> AdifDateOf(std::string_view mmddyy);
std::optional<std::string> StoredDateOf(std::string_view yyyymmdd);
std::optional<std::string> AdifTimeOf(std::string_view hhmm);
// The ADIF date YYYYMMDD of the day after a valid ADIF date.
std::string NextAdifDay(std::string_view yyyymmdd);
std::optional<std::string> StoredTimeOf(std::string_view adif_time);

// Texts as the add form stores them; `cut` is set when the text was longer
// than its box.
std::string ImportedCall(std::string_view cp437, bool& cut);
std::string ImportedName(std::string_view cp437, bool& cut);
std::string ImportedQth(std::string_view cp437, bool& cut);
std::string ImportedComment(std::string_view cp437, bool& cut);

// QSL_SENT / QSL_RCVD letters of the QSL bits (0 when the field is left out),
// and the bits of two letters.
struct QslLetters {
  char sent = 0;
  char rcvd = 0;
};
QslLetters QslLettersOf(std::uint8_t bits);
std::uint8_t QslBitsOf(std::string_view sent, std::string_view rcvd);

// The ADIF band of a stored Freq text (band number of adif_bands.h, 0 none).
int BandOfStoredFreq(std::string_view freq);
// The band of a record: its BAND, else its FREQ; 0 for none.
int BandOfAdifRecord(const AdiRecord& record);

// Appends "<NAME:LENGTH>VALUE" and `end`, for fields of any name.
void AppendField(std::string& out, std::string_view name, std::string_view value,
                 std::string_view end);

// --- export

// What made contacts inexact on export, counted over a run.
struct ExportCounts {
  long contacts = 0;        // records written
  long deleted = 0;         // deleted contacts left out
  long inexact = 0;         // contacts with at least one of the faults below
  long date_not_a_date = 0;
  long time_not_a_time = 0;
  long freq_not_a_number = 0;
  long mode_without_adif = 0;
  long not_selected = 0;  // live contacts the selection left out
};

// Appends the ADIF record of a contact to `out`. `stored` is the disk image
// (legacy Date/Time converted), `station_call` the log's own call (may be
// empty).
void AppendAdifRecord(const logdata::LogRecord& stored, std::string_view station_call,
                      std::string& out, ExportCounts& counts);

// The same with the contact's companion fields (logdata/log_companion.h):
// a field named as one of the table's standard fields is written instead of
// the one made from the record while importing it would still give the
// stored field (so an edit of the contact since wins), MODE and SUBMODE as a
// pair; the others are written after the record's own, as they were read.
// A contact imported with BAND and no FREQ (APP_KESTO_BANDONLY) is written
// with its BAND alone while its frequency is still the band's lower edge.
void AppendAdifRecord(const logdata::LogRecord& stored, std::string_view station_call,
                      const logdata::CompanionFields& companion, std::string& out,
                      ExportCounts& counts);

// The companion marker of a contact imported with BAND and no FREQ.
inline constexpr std::string_view kBandOnlyField = "APP_KESTO_BANDONLY";

// --- import

struct ImportedContact {
  logdata::LogRecord memory{};            // the contact in memory form
  std::string fault;                      // set: the record cannot be taken
  std::vector<std::string_view> dropped;  // names of fields with no place
  std::vector<std::string> problems;      // what was not taken as it stood
  std::string mode_in_comment;            // the ADIF mode kept in Cmnt
  bool band_only = false;                 // BAND without FREQ: its lower edge stored
  bool skippable = false;  // the fault is a date the log cannot hold (skipped unless strict)
  std::vector<std::string> warnings;  // taken, but worth a word
};

// The contact the add form would store for an ADIF record. `station_call`
// is the log's own call: STATION_CALLSIGN and OPERATOR equal to it are not
// counted as dropped.
ImportedContact ContactOfAdif(const AdiRecord& record, std::string_view station_call);

// The fields of `record` that the export of `stored` (the imported contact,
// disk form) would not give back as they were read: every field without a
// place in the record, user-defined and APP_ ones included, and each
// standard field whose value the record changes (TIME_ON's seconds, a name's
// case, a mode without a code). Appended to `entries` as the companion entry
// of contact `number` (logdata/log_companion.h) when there is any; names
// upper-cased, values as read; empty values and KESTO's own APP_KESTO_
// fields (made anew on export) left out; kBandOnlyField added for a
// band-only contact. Returns the number of fields kept.
int AppendFieldsWithoutPlace(const AdiRecord& record, const ImportedContact& contact,
                             const logdata::LogRecord& stored, std::string_view station_call,
                             std::int32_t number, std::string& entries);
// The same fields appended to `fields` as an entry stores them
// (logdata::AppendCompanionEntryRaw takes them), for an entry whose number
// is known later; returns their number.
int AppendFieldsWithoutPlaceTo(const AdiRecord& record, const ImportedContact& contact,
                               const logdata::LogRecord& stored, std::string_view station_call,
                               std::string& fields);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_CONTACT_ADIF_H_
