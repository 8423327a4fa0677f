#ifndef KESTO_KESTO_BROWSE_DATE_KEY_H_
#define KESTO_KESTO_BROWSE_DATE_KEY_H_

#include <optional>
#include <string>
#include <string_view>

#include "logdata/log_record.h"

namespace kesto::browse {

// The date key of a typed date: "yymmdd" from mm/dd/yy, mm-dd-yy, mmddyy or
// their four-digit-year forms (1980-2079; blanks around ignored). Nothing
// when the text has another form or is no calendar date; two-digit years
// 80-99 are 19xx and 00-79 20xx.
std::optional<std::string> DateKeyFromText(std::string_view typed);

// A "yymmdd" key with its century, "yyyymmdd", so that keys compare in true
// date order across 1999 and 2000. A key whose year is not two digits keeps
// its text behind "00", before every real date.
std::string WithCentury(std::string_view yymmdd);

// The century key of a record's Date ("mmddyy" in memory form).
std::string RecordDateKey(const logdata::LogRecord& record);

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_DATE_KEY_H_
