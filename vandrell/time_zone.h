#ifndef KESTO_VANDRELL_TIME_ZONE_H_
#define KESTO_VANDRELL_TIME_ZONE_H_

#include <optional>
#include <string>
#include <string_view>

namespace kesto::vandrell {

// Width of the TimeZone field of the control record.
inline constexpr std::size_t kTimeZoneWidth = 3;

// Judges an answer to the time-zone prompt. With its surrounding blanks gone it
// must not be empty, must read back as the text of its own number (5, -7, 5.5
// pass; +5, 05, 5h, 5.50 do not) and that number, rounded to a whole hour, must
// lie from -12 to 12. Returns the text to keep (without blanks), or nothing.
std::optional<std::string> AcceptTimeZone(std::string_view answer);

// The answer proposed for the time-zone prompt: the system's own offset now
// (hours to add to local time for UTC: "-1" in Germany in winter, "5" in New
// York), as a text AcceptTimeZone takes; an offset whose text would not fit
// the field ("-5.5", "-5.75") is given as its nearest whole hour.
std::string ProposedTimeZone(double hours_to_utc);

// The text the TimeZone field receives: cut to 3 characters, padded with
// spaces to 3.
std::string TimeZoneFieldText(std::string_view time_zone);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_TIME_ZONE_H_
