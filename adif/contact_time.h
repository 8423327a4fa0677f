#ifndef KESTO_ADIF_CONTACT_TIME_H_
#define KESTO_ADIF_CONTACT_TIME_H_

// A contact's date and time as minutes since 1970 (UTC), from ADIF's fields
// or the log's stored ones, for matching and selecting contacts by time.

#include <optional>
#include <string_view>

namespace kesto::adif {

// Of QSO_DATE "YYYYMMDD" and TIME_ON "HHMM[SS]"; nothing without a date.
// `has_time` is false when the time is missing (the minutes are the day's).
std::optional<long> MinutesOfAdif(std::string_view date, std::string_view time, bool& has_time);

// Of a stored Date "mmddyy" (1980-2079) and Time "hhmm".
std::optional<long> MinutesOfStored(std::string_view date, std::string_view time, bool& has_time);

// Of a command line's "YYYYMMDD" or "YYYY-MM-DD", optionally followed by
// "THH:MM" or "THHMM"; nothing when it is not one.
std::optional<long> MinutesOfCommandLine(std::string_view text);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_CONTACT_TIME_H_
