#ifndef KESTO_ENTRY_ENTRY_RULES_H_
#define KESTO_ENTRY_ENTRY_RULES_H_

// The checks and conversions of the contact form that need no screen: the UTC
// stamp, the accepted date and time entries, the QSL text, and the shapes in
// which dates and times move between the boxes and the record.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/devices/clock.h"

namespace kesto::entry {

struct UtcStamp {
  std::string date;  // "mm-dd-yy"
  std::string time;  // "hh:mm"
};

// The stamp of a contact made at `utc` (the system clock's UTC: right across
// summer time and in half-hour zones, whatever offset the log stores).
UtcStamp StampUtc(const platform::LocalTime& utc);

// True for a trimmed date entry of the forms mm-dd-yy, mm/dd/yy, mmddyy or
// their four-digit-year forms (1980-2079, the years the log's two digits can
// hold) that names a calendar date.
bool AcceptDate(std::string_view text);

// True for an accepted date entry more than one day after the UTC date of
// `utc_now` (a day's grace for a clock or a zone a little ahead): a two-digit
// year is never taken as one yet to come.
bool IsFutureDate(std::string_view text, const platform::LocalTime& utc_now);

// True for a time hh:mm or hhmm of 00:00 to 23:59, or 24:00 (kept on
// purpose: the end of a day).
bool AcceptTime(std::string_view text);

// True for a frequency entry the log can hold: empty, or digits with at most
// one point, above zero, no wider than the record's field.
bool AcceptFrequency(std::string_view text);

// The frequency text to store for a typed frequency (kHz). A number that lies
// in no amateur band read as kHz but in one read as MHz ("14.074", "144.300")
// is taken as MHz and given in kHz ("14074.00"); a number without a point gets
// ".00" ("7030" -> "7030.00"), so that it reads back as typed (a stored text
// of more than three digits without a point reads as tens of Hz). Anything
// else stays as typed, trimmed.
std::string FrequencyEntry(std::string_view typed);

// True when the trimmed, upper-cased text is a whole entry of the mode list
// ("USB", "HF PKT", "FT8"), never a part of one ("A", "T").
bool IsModeListEntry(std::string_view text);

// The set QSL bits as text: "He wants", "Sent QSL", "You want", "Rcvd QSL" in
// this order, separated by single spaces.
std::string QslText(std::uint8_t bits);

// Box text to stored form: an accepted date -> "mmddyy" (a four-digit year
// kept by its last two digits); "hh:mm" -> "hhmm"; other texts keep their
// digits as they are.
std::string StoredDate(std::string_view box);
std::string StoredTime(std::string_view box);
// Stored form to box text: "mmddyy" -> "mm/dd/yy", "hhmm" -> "hh:mm".
std::string ShownDate(std::string_view stored);
std::string ShownTime(std::string_view stored);

// An RST box read as a number and rounded, kept within 16 bits; not a number
// gives 0.
std::int16_t RstValue(std::string_view box);

// The help texts of the form's boxes.
inline constexpr std::string_view kViewHelp =
    "Press <Tab> to view next record\r\nPress <Esc> to exit from view";
inline constexpr std::string_view kDateHelp =
    "Acceptable formats are: mm-dd-yy, mm/dd/yy or mmddyy (or with the year in four digits), "
    "or yyyy-mm-dd";
inline constexpr std::string_view kTimeHelp = "Acceptable formats: hh:mm or hhmm";
inline constexpr std::string_view kModeHelp =
    "BAUDOT ASCII CW MCW AMTOR SELFEC NAVTEX HF PKT VHFPKT SIAM PACTOR LSB USB SSB FM "
    "GTOR SSTV AM ATV RTTY FT8 FT4 PSK31 JS8 MFSK OLIVIA JT65 DIGVOICE or DV";
inline constexpr std::string_view kFreqHelp =
    "Frequency in kHz, for example 14070.00 (a frequency typed in MHz is converted)";
inline constexpr std::string_view kSelCalHelp = "SELCAL required in AMTOR mode";
inline constexpr std::string_view kQslHelp =
    "He wants --- You want --- Rcvd --- Sent\r\n\rSelect by entering first character";

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_ENTRY_RULES_H_
