#ifndef KESTO_KESTO_REPORTS_RECORD_SELECTION_H_
#define KESTO_KESTO_REPORTS_RECORD_SELECTION_H_

// Which log records a report prints and in which order: every definition
// line with a sort number takes part, in table order. Each may test a
// condition on its field and adds a fixed-width part to the record's sort
// key in the scratch index.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/reports/report_definition.h"
#include "logdata/log_record.h"

namespace kesto::reports {

// The longest key the scratch index takes (its 40-byte key buffer).
inline constexpr std::size_t kMaxSortKey = 39;

// True when `record_value` stands in relation `operator_code` to `check`:
// both compared without trailing spaces over the shorter length, byte by
// byte; a check value holding "?" compares each of its other positions on
// its own and holds only when every one does. Operator 0 always holds; codes
// other than 1-5 test greater or equal.
bool ConditionHolds(std::string_view record_value, std::string_view check, int operator_code);

// A Mode condition: the mode's display name ("FT8", "CW", "Baudot") against
// the check value, whole, in capitals, trailing blanks ignored. An empty
// check value holds for every record.
bool ModeConditionHolds(std::int16_t mode_code, std::string_view check, int operator_code);

// A Freq condition: the record's frequency and the check value compared as
// numbers of kHz ("GE 14000" and "LE 14350" select 20 m). A record without a
// readable frequency holds only NE; a check value that is no number (or
// empty) holds for every record.
bool FrequencyConditionHolds(std::string_view record_freq, std::string_view check,
                             int operator_code);

// A record's Date ("mmddyy" in memory form) as "yyyymmdd", the two-digit
// year read by the log's century rule (80-99 19xx, 00-79 20xx); a date
// whose year is not two digits gets "00" in front of its "yymmdd".
std::string DateSortText(const logdata::LogRecord& record);

// A typed date check value in the same shape: a value of two to seven
// characters (digits or "?") starts with a two-digit year and gets its
// century ("95" -> "1995", "9506" -> "199506", "??0105" -> "????0105");
// eight characters, or anything else, stay as typed.
std::string DateCheckValue(std::string_view typed);

// The selection of one definition, prepared once for a run: the sort lines
// up to the first of field code 0, with their check values in the shape they
// are compared in.
class SortKeyBuilder {
 public:
  explicit SortKeyBuilder(const ReportDefinition& definition);
  // Builds the key of a record in memory form into `key`; false when a
  // condition fails. Same rules as SortKey.
  bool Build(const logdata::LogRecord& record, std::string& key) const;

 private:
  struct Part {
    std::int16_t field_code;
    std::int16_t operator_code;
    std::string check;  // capitals for call, name and QTH; widened for a date
  };
  std::vector<Part> parts_;
};

// The sort key of a record in memory form, or nothing when a condition
// fails. The key has the same length for every record: each part is padded
// to its width (Call 6, Name 9, Qth 40, Mode 1, Freq 9, Date 8, Time 6),
// the whole cut to kMaxSortKey, and a definition whose sort fields give no
// part yields one space.
std::optional<std::string> SortKey(const logdata::LogRecord& record,
                                   const ReportDefinition& definition);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_RECORD_SELECTION_H_
