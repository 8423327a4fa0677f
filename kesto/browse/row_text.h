#ifndef KESTO_KESTO_BROWSE_ROW_TEXT_H_
#define KESTO_KESTO_BROWSE_ROW_TEXT_H_

#include <cstddef>
#include <string>

#include "logdata/log_record.h"

namespace kesto::browse {

// Every row stops here, a column short of the scroll bar.
inline constexpr std::size_t kRowWidth = 74;

// The 74-character row of the call and date browses, from a record in memory
// form: Call (13), date mm/dd/yy and a space, time hh:mm and a space, Freq
// trimmed and right-aligned in 10 (" >> DEL <<" for a deleted record), a
// space, the 8-character mode name, the first 27 characters of Cmnt.
std::string RowText(const logdata::LogRecord& record);
// The name browse's row: the first 47 columns of RowText, Name (10), two
// spaces, the first 17 characters of Cmnt, cut to kRowWidth.
std::string NameRowText(const logdata::LogRecord& record);
// The QTH browse's row: as NameRowText with Qth (41) in place of Name (so
// only the first 27 characters of Qth show).
std::string QthRowText(const logdata::LogRecord& record);

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_ROW_TEXT_H_
