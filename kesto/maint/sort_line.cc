/*
 * Writes each record's date, time and number as one line of digits, and reads the number back
 * after the sort. SortLine and ControlSortLine end in WithNumber, so the number starts at the same
 * column for SortLineRecord.
 */
#include "kesto/maint/sort_line.h"

#include <cstdio>

namespace kesto::maint {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Character `i` of `text` as the line keeps it: a digit 1 to 9, else "0".
char Keep(std::string_view text, std::size_t i) {
  char c = i < text.size() ? text[i] : '0';
  return c >= '1' && c <= '9' ? c : '0';
}

std::string WithNumber(std::string line, std::int32_t record_number) {
  char digits[16];
  // The remainder keeps the number within eight digits and the line at its fixed length.
  std::snprintf(digits, sizeof digits, "%08d", static_cast<int>(record_number % 100000000));
  return line + digits;
}

}  // namespace

std::string SortLine(std::string_view date, std::string_view time, std::int32_t record_number) {
  std::string line;
  line.reserve(kSortLineLength);
  const bool two_digit_year = date.size() >= 6 && IsDigit(date[4]) && IsDigit(date[5]);
  if (!two_digit_year) {
    line += "00";
  } else {
    line += date[4] >= '8' ? "19" : "20";
  }
  // Date 061495, time 1200 and record 7 give 19950614120000000007.
  for (std::size_t i : {4, 5, 0, 1, 2, 3}) line += Keep(date, i);
  for (std::size_t i = 0; i < 4; ++i) line += Keep(time, i);
  return WithNumber(std::move(line), record_number);
}

// Ties at most with a contact without date and time, and number 1 still sorts it first.
std::string ControlSortLine() { return WithNumber(std::string(12, '0'), 1); }

std::optional<std::int32_t> SortLineRecord(std::string_view line) {
  if (line.size() != kSortLineLength) return std::nullopt;
  std::int32_t number = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsDigit(line[i])) return std::nullopt;
    if (i >= 12) number = number * 10 + (line[i] - '0');
  }
  return number;
}

}  // namespace kesto::maint
