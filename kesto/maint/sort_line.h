#ifndef KESTO_MAINT_SORT_LINE_H_
#define KESTO_MAINT_SORT_LINE_H_

// The sort lines of the maintenance run's work file SCRATCH
// ==========================================================
//
// A text file, one line per kept record of KESTO.DAT, each 20 characters and
// CR LF, all digits:
//
//   column  size  meaning
//   ------  ----  ------------------------------------------------------
//        1     4  year with its century: yy 80-99 is 19yy, 00-79 is 20yy;
//                 "00" for the century when yy is not two digits
//        5     2  month      (Date characters 1-2)
//        7     2  day        (Date characters 3-4)
//        9     4  time hhmm  (Time characters 1-4)
//       13     8  the record's number in KESTO.DAT, leading zeros
//
// Every character of date and time that is not a digit 1 to 9 becomes "0", so
// a record without a date sorts first; the control record's line is all zeros
// but its number. Sorted as text, the lines put the records in date and time
// order, equal stamps in their old order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::maint {

inline constexpr std::size_t kSortLineLength = 20;

// The line of a record whose Date text (mmddyy) and Time text (hhmm) are
// given as stored, up to their 0 byte.
std::string SortLine(std::string_view date, std::string_view time, std::int32_t record_number);
// The control record's line.
std::string ControlSortLine();
// The record number of a sort line; nothing unless the line is 20 digits.
std::optional<std::int32_t> SortLineRecord(std::string_view line);

}  // namespace kesto::maint

#endif  // KESTO_MAINT_SORT_LINE_H_
