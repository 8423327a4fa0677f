#ifndef KESTO_ENTRY_ENTRY_RULES_H_
#define KESTO_ENTRY_ENTRY_RULES_H_

// The checks and conversions of the contact form that need no screen: the UTC
// stamp, the accepted date and time entries, the QSL text, and the shapes in
// which dates and times move between the boxes and the record.

#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::entry {

struct UtcStamp {
  std::string date;  // "mm-dd-yy"
  std::string time;  // "hh:mm"
};

// The UTC date and time of a contact logged at local `hour`:`minute` on
// `local_date` ("mm-dd-yyyy", the clock's form), with `time_zone` hours to add
// for UTC. A result past 23:59 moves the date forward a day; one before 00:00
// (east of Greenwich) moves it back a day.
UtcStamp StampUtc(std::string_view local_date, int hour, int minute, int time_zone);

// True for a trimmed date entry of the forms mm-dd-yy, mm/dd/yy or mmddyy that
// names a calendar date.
bool AcceptDate(std::string_view text);

// True when the first two characters, compared as text, are not above "24"
// and the last two not above "60".
bool AcceptTime(std::string_view text);

// The set QSL bits as text: "He wants", "Sent QSL", "You want", "Rcvd QSL" in
// this order, separated by single spaces.
std::string QslText(std::uint8_t bits);

// Box text to stored form: "mm-dd-yy" or "mm/dd/yy" -> "mmddyy"; "hh:mm" ->
// "hhmm"; a text without separators stays as it is.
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
    "Acceptable formats are: mm-dd-yy, mm/dd/yy or mmddyy";
inline constexpr std::string_view kTimeHelp = "Acceptable formats: hh:mm or hhmm";
inline constexpr std::string_view kModeHelp =
    "BAUDOT ASCII CW MCW AMTOR SELFEC NAVTEX HF PKT VHFPKT SIAM PACTOR LSB USB SSB FM "
    "GTOR SSTV AM ATV RTTY FT8 FT4 PSK31 JS8 MFSK OLIVIA JT65 DIGVOICE or DV";
inline constexpr std::string_view kSelCalHelp = "SELCAL required in AMTOR mode";
inline constexpr std::string_view kQslHelp =
    "He wants --- You want --- Rcvd --- Sent\r\n\rSelect by entering first character";

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_ENTRY_RULES_H_
