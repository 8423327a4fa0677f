#ifndef KESTO_KESTO_REPORTS_REPORT_DEFINITION_H_
#define KESTO_KESTO_REPORTS_REPORT_DEFINITION_H_

// Report definition files (NAME.RDF)
// ==================================
//
// A report definition is a plain text file in the log directory, one
// "KEY=value" per line, each line ending in CR LF (LF alone is read too).
// Texts are code page 437 bytes. The editor writes these lines in this order:
//
//   Line              Value
//   ----------------  --------------------------------------------------------
//   Title=            the title, exactly 41 characters, space-padded
//   Headings=         "Y" column headings on, "N" off
//   Border=           one character: "N" none, 205 double, other single
//   Horizontal=       one character: "N" none, 205 double, 196 single
//   Vertical=         one character: "N" none, 186 double, 179 single
//   Page=             "Y" page numbers, anything else none
//   Margin=           left margin, decimal, no spaces
//   FF=               "Y" paged output with headings, else a plain listing
//   CPI=              carried text; only written when not empty
//   then for each definition line whose field code is not 0, six lines:
//   Line=             line code: 1-20 output line, 51-59 page heading H1-H9,
//                     99 a line not edited yet (other values mean nothing)
//   Field=            field code (kField* below)
//   Len=              width in characters
//   Sort=             0 no part in sorting or selection, else it takes part
//   Op=               selection operator 0 none, 1 LT 2 LE 3 EQ 4 NE 5 GT 6 GE
//   Value=            literal text or check value, exactly 40 characters
//
// The keys are written in mixed case except "FF=" and "CPI=". Reading:
// a line without "=" is skipped; the key is the text up to and including the
// first "=", matched in capitals, the value the rest of the line unchanged.
// "TITLE=" and "CPI=" take the whole value; "HEADINGS=" is on exactly for
// "Y"; the one-character options take the first character (a space for an
// empty value); numbers are the leading number of the text (0 if none).
// "LINE=" starts the next definition line; the other line keys set the line
// started last.
//
// Any text reads as some definition, so reading never fails on content. What
// this reader bounds on top: keys before the first "LINE=" and unknown keys
// are ignored; numbers are clamped to 16 bits; lines past the reader's
// capacity (50 in the editor, 20 in the generator) are counted and never
// change an earlier line; the title and CPI are cut to kMaxOptionText.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::reports {

// Field codes of a definition line.
inline constexpr std::int16_t kFieldCall = 1;
inline constexpr std::int16_t kFieldName = 2;
inline constexpr std::int16_t kFieldQth = 3;
inline constexpr std::int16_t kFieldMode = 4;
inline constexpr std::int16_t kFieldFreq = 5;
inline constexpr std::int16_t kFieldDate = 6;
inline constexpr std::int16_t kFieldTime = 7;
inline constexpr std::int16_t kFieldComment = 8;
inline constexpr std::int16_t kFieldRcvRst = 9;
inline constexpr std::int16_t kFieldSntRst = 10;
inline constexpr std::int16_t kFieldLiteral = 12;
inline constexpr std::int16_t kFieldAsk = 65;
inline constexpr std::int16_t kFieldNew = 99;  // also the line code of a new line

// Operator codes.
inline constexpr std::int16_t kOpNone = 0;
inline constexpr std::int16_t kOpLt = 1;
inline constexpr std::int16_t kOpLe = 2;
inline constexpr std::int16_t kOpEq = 3;
inline constexpr std::int16_t kOpNe = 4;
inline constexpr std::int16_t kOpGt = 5;
inline constexpr std::int16_t kOpGe = 6;

inline constexpr std::size_t kValueWidth = 40;
inline constexpr std::size_t kStoredTitleWidth = 41;
inline constexpr std::size_t kMaxOptionText = 255;
inline constexpr std::size_t kEditorLines = 50;
inline constexpr std::size_t kGeneratorLines = 20;

// Box-drawing characters of code page 437 used as option values.
inline constexpr char kDoubleHorizontal = static_cast<char>(205);  // ═
inline constexpr char kSingleHorizontal = static_cast<char>(196);  // ─
inline constexpr char kDoubleVertical = static_cast<char>(186);    // ║
inline constexpr char kSingleVertical = static_cast<char>(179);    // │

struct DefinitionLine {
  std::int16_t line_code = 0;
  std::int16_t field_code = 0;  // 0: an empty line, never written
  std::int16_t length = 0;
  std::int16_t sort_number = 0;
  std::int16_t operator_code = 0;
  std::string value = std::string(kValueWidth, ' ');  // always 40 characters

  bool operator==(const DefinitionLine&) const = default;
};

// A blank line as "&New line" inserts it: line and field code 99.
DefinitionLine NewDefinitionLine();

struct ReportOptions {
  std::string title;  // as stored (41 characters in files of the editor)
  int headings = 0;   // 1 on, anything else off
  char border = ' ';
  char horizontal = ' ';
  char vertical = ' ';
  char page = ' ';
  std::int16_t margin = 0;
  char form_feeds = ' ';
  std::string cpi;

  bool operator==(const ReportOptions&) const = default;
};

struct ReportDefinition {
  ReportOptions options;
  std::vector<DefinitionLine> lines;  // in file order, at most the capacity
  int lines_left_out = 0;             // "LINE=" entries past the capacity
};

// Reads a definition line by line, as the file is read.
class DefinitionReader {
 public:
  explicit DefinitionReader(std::size_t capacity) : capacity_(capacity) {}
  // One line of the file, without its line end (a final CR is dropped).
  void Feed(std::string_view line);
  const ReportDefinition& definition() const { return definition_; }
  ReportDefinition Take() { return std::move(definition_); }

 private:
  std::size_t capacity_;
  ReportDefinition definition_;
  DefinitionLine* current_ = nullptr;  // the line started last, if kept
};

// The whole text of a definition file, read with `capacity` lines.
ReportDefinition ParseDefinition(std::string_view text, std::size_t capacity);

// Reads the file `path` (name matched without regard to case); nothing when
// it does not exist.
std::optional<ReportDefinition> ReadDefinitionFile(std::string_view path, std::size_t capacity);

// The file text the editor writes: the option lines, then six lines for each
// definition line whose field code is not 0.
std::string DefinitionText(const ReportDefinition& definition);

// Writes the definition as NAME.rdf: the whole text into a work file beside
// it, forced to disk and renamed over the old file, so a crash leaves the old
// or the new definition. A failure is a platform error.
void WriteDefinitionFile(std::string_view name, const ReportDefinition& definition);

// What a definition file holds that the editor would not have written, one
// message a problem, in file order (none for a file the editor wrote): lines
// without "=", unknown keys, line keys before the first "LINE=", numbers that
// are not whole numbers of 16 bits, values longer than 40 characters, more
// than `capacity` definition lines, a line without CR LF. The readers accept
// all of these; the check says what they made of it.
std::vector<std::string> CheckDefinitionText(std::string_view text, std::size_t capacity);

// True when `name` is usable as a definition name: not blank, at most 13
// characters, and no "/", "\", ".." or control character (the name becomes a
// file name in the log directory).
bool DefinitionNameValid(std::string_view name);

// The value cut or space-padded to 40 characters.
std::string ValueText(std::string_view text);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_REPORT_DEFINITION_H_
