/*
 * Translates between the numeric codes of a definition line and the text a user sees and types.
 * kFields ties each field code to its names, its letter and its default length, and both
 * directions look fields up there. ListEntry and BoxesOf turn a line into text; the Read functions
 * turn the text of one box back into a number. A refused box gives nullopt, which the caller has
 * to test before using the value.
 */
#include "kesto/reports/definition_line_text.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "logdata/numbers.h"
#include "logdata/text_helpers.h"

namespace kesto::reports {
namespace {

// The letters must stay unique, since ReadField takes the first match. Comment answers to O
// because C belongs to Call.
constexpr std::array<FieldInfo, 12> kFields = {{
    {kFieldCall, 'C', "Call", "Call  ", "Call", 8},
    {kFieldName, 'N', "Name", "Name  ", "Name", 10},
    {kFieldQth, 'Q', "Qth", "Qth   ", "Qth", 40},
    {kFieldMode, 'M', "Mode", "Mode  ", "Mode", 6},
    {kFieldFreq, 'F', "Freq", "Freq. ", "Freq.", 9},
    {kFieldDate, 'D', "Date", "Date  ", "Date", 10},
    {kFieldTime, 'T', "Time", "Time  ", "Time", 5},
    {kFieldComment, 'O', "Comment", "Cmnt  ", "Cmnt", 100},
    {kFieldRcvRst, 'R', "Rcvd-RST", "RcvRST", "RcvRST", 3},
    {kFieldSntRst, 'S', "Sent-RST", "SntRST", "SntRST", 3},
    {kFieldLiteral, 'L', "Lit'l", "Lit'l ", "Lit'l", 40},
    {kFieldAsk, 'A', "Ask", "Ask   ", "Ask", 0},
}};

// The position in this array is the operator code, so the order is fixed: EQ stands at 3 and is
// stored as 3.
constexpr std::array<const char*, 7> kOperators = {"  ", "LT", "LE", "EQ", "NE", "GT", "GE"};

std::string Upper(std::string_view s) { return logdata::UpperCase(s); }

std::string Trimmed(std::string_view s) { return logdata::TrimBoth(s); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TwoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

// Codes 51 to 98 show as H and the code less 50, so 55 gives H5; others show as at least two
// digits.
std::string LineText(int code) {
  if (code == kFieldNew) return "  ";
  if (code >= 51 && code <= 98) return "H" + std::to_string(code - 50);
  return TwoDigits(code);
}

std::string PadTo(std::string s, std::size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const FieldInfo* FieldOfCode(int code) {
  for (const FieldInfo& f : kFields) {
    if (f.code == code) return &f;
  }
  return nullptr;
}

std::string OperatorText(int code) {
  return code >= 1 && code <= 6 ? kOperators[static_cast<std::size_t>(code)] : "  ";
}

// Each PadTo fills up to a running column (5, 14, 19, 23, 29) but never cuts. Code 55, Call,
// length 8, sort 1 and EQ give "[H5]", "[Call  ]", "[08]", "[1]" and "[EQ]" starting at columns 0,
// 5, 14, 19 and 23. A length of four digits would push the later columns right.
std::string ListEntry(const DefinitionLine& line) {
  if (line.line_code == 0) return "";
  const bool fresh = line.line_code == kFieldNew;
  const FieldInfo* field = FieldOfCode(line.field_code);
  std::string s = PadTo("[" + LineText(line.line_code) + "]", 5);
  s = PadTo(s + "[" + (field ? field->list_name : "      ") + "]", 14);
  s = PadTo(s + "[" + (fresh || line.length == 0 ? "  " : TwoDigits(line.length)) + "]", 19);
  s = PadTo(
      s + "[" + (fresh || line.sort_number == 0 ? " " : std::to_string(line.sort_number)) + "]",
      23);
  s = PadTo(s + "[" + OperatorText(line.operator_code) + "]", 29);
  if (!Blank(line.value)) s += "[" + line.value + "]";
  return s;
}

// Zero codes leave their boxes empty instead of showing 0, and line code 0 leaves all of them
// empty.
LineBoxes BoxesOf(const DefinitionLine& line) {
  LineBoxes b;
  if (line.line_code == 0) return b;
  b.line_number = line.line_code == kFieldNew ? "" : LineText(line.line_code);
  if (const FieldInfo* f = FieldOfCode(line.field_code)) b.field = f->opened_name;
  if (line.length != 0) b.length = TwoDigits(line.length);
  if (line.sort_number != 0) b.sort = std::to_string(line.sort_number);
  if (line.operator_code != 0) b.op = OperatorText(line.operator_code);
  // The value without the padding of its 40 columns, so that the box takes
  // typing at its end.
  if (!Blank(line.value)) b.value = line.value.substr(0, line.value.find_last_not_of(' ') + 1);
  return b;
}

std::optional<std::int16_t> ReadLineNumber(std::string_view text) {
  std::string t = Upper(Trimmed(text));
  if (!t.empty() && t[0] == 'H') {
    if (t.size() != 2 || !IsDigit(t[1])) return std::nullopt;
    return static_cast<std::int16_t>(50 + (t[1] - '0'));
  }
  if (t.size() == 1) t = "0" + t;
  if (t.size() != 2 || !IsDigit(t[0]) || !IsDigit(t[1])) return std::nullopt;
  return static_cast<std::int16_t>((t[0] - '0') * 10 + (t[1] - '0'));
}

std::optional<std::int16_t> ReadField(std::string_view text) {
  const std::string t = Upper(Trimmed(text));
  if (t.empty()) return std::nullopt;
  // All names are tried before any letter. "co" matches no name and falls through to C, which is
  // Call, while "o" gives Comment.
  for (const FieldInfo& f : kFields) {
    if (t == Upper(f.entered_name) || t == Upper(Trimmed(f.list_name)) || t == Upper(f.opened_name))
      return f.code;
  }
  for (const FieldInfo& f : kFields) {
    if (t[0] == f.letter) return f.code;
  }
  return std::nullopt;
}

std::optional<std::int16_t> ReadLength(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    // Capping after each digit keeps the int from overflowing however long the text is: 99999
    // becomes 32767, and one more digit starts from there.
    value = std::min(value * 10 + (c - '0'), 32767);
  }
  return static_cast<std::int16_t>(value);
}

std::optional<std::int16_t> ReadSortNumber(std::string_view text, std::int16_t current) {
  if (text.empty()) return current;
  if (text == " ") return 0;
  // This compares text, not numbers: "12" passes because it sorts before "9", while "95" sorts
  // after it and is refused.
  if (text < std::string_view("0") || text > std::string_view("9")) return std::nullopt;
  const double value = logdata::NumericValue(text);
  return static_cast<std::int16_t>(std::clamp(value, 0.0, 32767.0));
}

std::optional<std::int16_t> ReadOperator(std::string_view text) {
  std::string t = Upper(text);
  // Padding on the left makes an empty box or a single space equal to entry 0, the blank operator.
  // A lone "E" becomes " E" and is refused.
  if (t.size() < 2) t.insert(0, 2 - t.size(), ' ');
  for (std::size_t i = 0; i < kOperators.size(); ++i) {
    if (t == kOperators[i]) return static_cast<std::int16_t>(i);
  }
  return std::nullopt;
}

}  // namespace kesto::reports
