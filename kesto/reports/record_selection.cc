#include "kesto/reports/record_selection.h"

#include <algorithm>
#include <cctype>

#include "logdata/date_helpers.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

std::string_view WithoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool Relation(int compared, int operator_code) {
  switch (operator_code) {
    case kOpLt:
      return compared < 0;
    case kOpLe:
      return compared <= 0;
    case kOpEq:
      return compared == 0;
    case kOpNe:
      return compared != 0;
    case kOpGt:
      return compared > 0;
    default:
      return compared >= 0;
  }
}

int Compare(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The century of a two-digit year by the log's rule, taken from the shared
// date reader so that every form windows years alike.
std::string Century(std::string_view yy) {
  const int year = logdata::ParseDate("1/1/" + std::string(yy)).year;
  return std::to_string(year / 100);
}

std::string Field(const logdata::LogRecord& r, logdata::TextField field, std::size_t n) {
  std::string_view raw = logdata::RawText(r, field);
  return std::string(raw.substr(0, std::min(n, raw.size())));
}

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

bool ConditionHolds(std::string_view q, std::string_view r, int operator_code) {
  if (operator_code == kOpNone) return true;
  q = WithoutTrailingSpaces(q);
  r = WithoutTrailingSpaces(r);
  const std::size_t n = std::min(q.size(), r.size());
  if (r.find('?') == std::string_view::npos) {
    return Relation(Compare(q.substr(0, n), r.substr(0, n)), operator_code);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (r[i] == '?') continue;
    if (!Relation(Compare(q.substr(i, 1), r.substr(i, 1)), operator_code)) return false;
  }
  return true;
}

std::string DateSortText(const logdata::LogRecord& record) {
  std::string date = Field(record, f::Date, 6);
  const std::string yymmdd = date.substr(4, 2) + date.substr(0, 4);
  if (!IsDigit(yymmdd[0]) || !IsDigit(yymmdd[1])) return "00" + yymmdd;
  return Century(yymmdd.substr(0, 2)) + yymmdd;
}

std::string DateCheckValue(std::string_view typed) {
  const std::string_view value = WithoutTrailingSpaces(typed);
  if (value.size() != 6) return std::string(value);
  for (char c : value) {
    if (!IsDigit(c) && c != '?') return std::string(value);
  }
  if (value[0] == '?' || value[1] == '?') return "??" + std::string(value);
  return Century(value.substr(0, 2)) + std::string(value);
}

std::optional<std::string> SortKey(const logdata::LogRecord& record,
                                   const ReportDefinition& definition) {
  std::string key;
  std::size_t running = 0;
  const std::size_t count = std::min(definition.lines.size(), kGeneratorLines);
  for (std::size_t k = 0; k < count; ++k) {
    const DefinitionLine& line = definition.lines[k];
    if (line.sort_number == 0) continue;
    if (line.field_code == 0) break;
    bool holds = true;
    std::string part;
    std::size_t width = 0;
    switch (line.field_code) {
      case kFieldCall:
        holds = ConditionHolds(Upper(logdata::GetText(record, f::Call)), Upper(line.value),
                               line.operator_code);
        part = Field(record, f::Call, 6);
        width = 6;
        break;
      case kFieldName:
        holds = ConditionHolds(Upper(logdata::GetText(record, f::Name)), Upper(line.value),
                               line.operator_code);
        part = Field(record, f::Name, 9);
        width = 9;
        break;
      case kFieldQth:
        holds = ConditionHolds(Upper(logdata::GetText(record, f::Qth)), Upper(line.value),
                               line.operator_code);
        part = Field(record, f::Qth, 40);
        width = 40;
        break;
      case kFieldMode: {
        const int code = std::clamp(logdata::GetInt(record, f::Mode) + 1, 1, 255);
        part = std::string(1, static_cast<char>(code));
        width = 1;
        break;
      }
      case kFieldFreq: {
        std::string freq(Field(record, f::Freq, 10));
        freq = std::string(WithoutTrailingSpaces(freq));
        freq.erase(0, std::min(freq.find_first_not_of(' '), freq.size()));
        part = RightAligned(freq, 9);
        width = 9;
        break;
      }
      case kFieldDate:
        part = DateSortText(record);
        holds = ConditionHolds(part, DateCheckValue(line.value), line.operator_code);
        width = 8;
        break;
      case kFieldTime:
        part = Field(record, f::Time, 5);
        holds = ConditionHolds(part, line.value, line.operator_code);
        width = 6;
        break;
      default:
        break;
    }
    if (!holds) return std::nullopt;
    key += part;
    running += width;
    if (key.size() < running) key.resize(running, ' ');
  }
  if (key.size() > kMaxSortKey) key.resize(kMaxSortKey);
  // The index takes no empty key and stops a key at a NUL byte.
  for (char& c : key) {
    if (c == '\0') c = ' ';
  }
  if (key.empty()) key = " ";
  return key;
}

}  // namespace kesto::reports
