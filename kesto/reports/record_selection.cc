/*
 * Decides whether a record belongs in a report and builds the key that orders it. SortKeyBuilder
 * first brings the check values of the sort lines into the form they are compared in. Build then
 * goes through these parts in order, tests each condition, appends the field at a fixed width and
 * gives up at the first condition that fails. The condition functions reduce a comparison to its
 * sign and leave the operator to Relation. Record dates and typed dates get their century from the
 * same table, so both sides match.
 */
#include "kesto/reports/record_selection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "logdata/date_helpers.h"
#include "logdata/mode_codes.h"
#include "logdata/text_helpers.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

std::string_view WithoutTrailingSpaces(std::string_view s) { return logdata::TrimRight(s); }

std::string Upper(std::string_view s) { return logdata::UpperCase(s); }

bool Relation(int compared, int operator_code) {
  // Operator 0 would land in the default here and test greater or equal, so callers return early
  // on kOpNone.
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
  // Characters compare as unsigned bytes, so code page 437 letters above 127 come after all ASCII.
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The century of a two-digit year by the log's rule, taken once for each
// year from the shared date reader so that every form windows years alike.
std::string_view Century(std::string_view yy) {
  static const auto* centuries = [] {
    // The table is built on the first call and never freed, so the views returned from it stay
    // valid.
    auto* table = new std::array<std::string, 100>;
    for (int y = 0; y < 100; ++y) {
      const std::string text = "1/1/" + std::to_string(y / 10) + std::to_string(y % 10);
      (*table)[static_cast<std::size_t>(y)] = std::to_string(logdata::ParseDate(text).year / 100);
    }
    return table;
  }();
  // Both characters must be digits, or the index leaves the table; callers check this first. "95"
  // gives entry 95.
  return (*centuries)[static_cast<std::size_t>((yy[0] - '0') * 10 + (yy[1] - '0'))];
}

std::string RightAligned(std::string text, std::size_t width) {
  // Text that is too long keeps its first characters. With padding in front, "7000.0" sorts before
  // "14000.0", which left-aligned text would not do.
  if (text.size() > width) text.resize(width);
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

bool ConditionHolds(std::string_view q, std::string_view r, int operator_code) {
  if (operator_code == kOpNone) return true;
  q = WithoutTrailingSpaces(q);
  r = WithoutTrailingSpaces(r);
  // Only the shared length counts, so check "W1" with EQ accepts "W1AW". An empty check compares
  // as equal: EQ, LE and GE hold, while LT, NE and GT fail.
  const std::size_t n = std::min(q.size(), r.size());
  if (r.find('?') == std::string_view::npos) {
    return Relation(Compare(q.substr(0, n), r.substr(0, n)), operator_code);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (r[i] == '?') continue;
    // With a "?" the operator must hold at each position by itself. Check "W?A" with NE rejects
    // "W1B", because the first letters are equal although the last ones differ.
    if (!Relation(Compare(q.substr(i, 1), r.substr(i, 1)), operator_code)) return false;
  }
  return true;
}

namespace {

// A frequency text as kHz: digits with at most one point, blanks around.
std::optional<double> Khz(std::string_view text) {
  const std::string t = logdata::TrimBoth(text);
  // The character test keeps signs, exponents and hex forms away from strtod, which would accept
  // them; "14.025.1" is refused for its second point.
  if (t.empty() || t == "." || t.find_first_not_of("0123456789.") != std::string::npos ||
      std::count(t.begin(), t.end(), '.') > 1)
    return std::nullopt;
  return std::strtod(t.c_str(), nullptr);
}

}  // namespace

bool ModeConditionHolds(std::int16_t mode_code, std::string_view check, int operator_code) {
  if (operator_code == kOpNone) return true;
  const std::string wanted = Upper(logdata::TrimBoth(check));
  // An unfilled check value is 40 spaces and becomes empty here, so it selects every mode.
  if (wanted.empty()) return true;
  const std::string name = Upper(logdata::TrimBoth(logdata::ModeName(mode_code)));
  return Relation(Compare(name, wanted), operator_code);
}

bool FrequencyConditionHolds(std::string_view record_freq, std::string_view check,
                             int operator_code) {
  if (operator_code == kOpNone) return true;
  const std::optional<double> wanted = Khz(check);
  if (!wanted) return true;
  const std::optional<double> freq = Khz(record_freq);
  // An unreadable frequency has no place in an order, so it can only count as different from the
  // wanted one.
  if (!freq) return operator_code == kOpNe;
  return Relation(*freq < *wanted ? -1 : *freq > *wanted ? 1 : 0, operator_code);
}

std::string DateSortText(const logdata::LogRecord& record) {
  const std::string_view date = logdata::RawText(record, f::Date);
  // Putting the year first makes byte order follow the calendar: "060195" fills in "95", then
  // "0601", then the century, giving "19950601". The date must hold at least six characters.
  std::string out(8, ' ');
  out[2] = date[4];
  out[3] = date[5];
  out.replace(4, 4, date.substr(0, 4));
  if (IsDigit(date[4]) && IsDigit(date[5])) {
    out.replace(0, 2, Century(date.substr(4, 2)));
  } else {
    out[0] = out[1] = '0';
  }
  return out;
}

std::string DateCheckValue(std::string_view typed) {
  const std::string_view value = WithoutTrailingSpaces(typed);
  // Eight characters already carry their century; a value that does not
  // start with a two-digit year is compared as typed.
  if (value.size() < 2 || value.size() >= 8) return std::string(value);
  for (char c : value) {
    if (!IsDigit(c) && c != '?') return std::string(value);
  }
  // With the decade unknown the century is unknown too, so both of its places become wildcards.
  if (value[0] == '?') return "??" + std::string(value);
  // A decade alone decides the century (the log's years turn at 80).
  const char yy[2] = {value[0], IsDigit(value[1]) ? value[1] : '0'};
  return std::string(Century(std::string_view(yy, 2))) + std::string(value);
}

SortKeyBuilder::SortKeyBuilder(const ReportDefinition& definition) {
  const std::size_t count = std::min(definition.lines.size(), kGeneratorLines);
  for (std::size_t k = 0; k < count; ++k) {
    const DefinitionLine& line = definition.lines[k];
    // This test comes before the one for field code 0, so an empty line without a sort number is
    // skipped and does not end the list.
    if (line.sort_number == 0) continue;
    if (line.field_code == 0) break;
    Part part{line.field_code, line.operator_code, line.value};
    switch (line.field_code) {
      case kFieldCall:
      case kFieldName:
      case kFieldQth:
        // Build compares these fields in capitals, so the check value needs capitals as well.
        part.check = Upper(line.value);
        break;
      case kFieldDate:
        part.check = DateCheckValue(line.value);
        break;
      default:
        break;
    }
    parts_.push_back(std::move(part));
  }
}

namespace {

// The field's text before its NUL (memory form has none), capitals, into a
// reused buffer.
std::string_view UpperField(const logdata::LogRecord& r, logdata::TextField field,
                            std::string& buffer) {
  buffer = logdata::UpperCase(logdata::StoredText(r, field));
  return buffer;
}

}  // namespace

// After a false result the key holds only the parts added so far and must not be used.
bool SortKeyBuilder::Build(const logdata::LogRecord& record, std::string& key) const {
  key.clear();
  std::size_t running = 0;
  std::string upper;
  for (const Part& p : parts_) {
    bool holds = true;
    std::size_t width = 0;
    switch (p.field_code) {
      case kFieldCall:
        holds = ConditionHolds(UpperField(record, f::Call, upper), p.check, p.operator_code);
        // The condition saw the call in capitals, but the key takes the field's own characters.
        key.append(logdata::RawText(record, f::Call).substr(0, 6));
        width = 6;
        break;
      case kFieldName:
        holds = ConditionHolds(UpperField(record, f::Name, upper), p.check, p.operator_code);
        key.append(logdata::RawText(record, f::Name).substr(0, 9));
        width = 9;
        break;
      case kFieldQth:
        holds = ConditionHolds(UpperField(record, f::Qth, upper), p.check, p.operator_code);
        key.append(logdata::RawText(record, f::Qth).substr(0, 40));
        width = 40;
        break;
      case kFieldMode: {
        holds = ModeConditionHolds(logdata::GetInt(record, f::Mode), p.check, p.operator_code);
        // Adding 1 keeps mode 0 off the NUL byte, which would be turned into a blank below.
        // Negative codes share byte 1, and codes from 254 up share byte 255.
        const int code = std::clamp(logdata::GetInt(record, f::Mode) + 1, 1, 255);
        key += static_cast<char>(code);
        width = 1;
        break;
      }
      case kFieldFreq: {
        std::string_view freq = WithoutTrailingSpaces(logdata::RawText(record, f::Freq));
        freq.remove_prefix(std::min(freq.find_first_not_of(' '), freq.size()));
        holds = FrequencyConditionHolds(freq, p.check, p.operator_code);
        key += RightAligned(std::string(freq), 9);
        width = 9;
        break;
      }
      case kFieldDate: {
        const std::string date = DateSortText(record);
        holds = ConditionHolds(date, p.check, p.operator_code);
        key += date;
        width = 8;
        break;
      }
      case kFieldTime: {
        const std::string_view time = logdata::RawText(record, f::Time).substr(0, 5);
        holds = ConditionHolds(time, p.check, p.operator_code);
        key.append(time);
        width = 6;
        break;
      }
      default:
        break;
    }
    if (!holds) return false;
    running += width;
    // Padding to the running total keeps the next part at the same offset in every key. Time adds
    // at most five characters but counts six, so a blank follows it.
    if (key.size() < running) key.resize(running, ' ');
  }
  // Parts past the limit no longer affect the order: Call and Qth make 46 characters, of which 33
  // of the Qth remain.
  if (key.size() > kMaxSortKey) key.resize(kMaxSortKey);
  // The index takes no empty key and stops a key at a NUL byte.
  for (char& c : key) {
    if (c == '\0') c = ' ';
  }
  if (key.empty()) key = " ";
  return true;
}

std::optional<std::string> SortKey(const logdata::LogRecord& record,
                                   const ReportDefinition& definition) {
  std::string key;
  // The builder is prepared anew on each call; for many records, keep one SortKeyBuilder and call
  // Build.
  if (!SortKeyBuilder(definition).Build(record, key)) return std::nullopt;
  return key;
}

}  // namespace kesto::reports
