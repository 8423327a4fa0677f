#ifndef KESTO_KESTO_REPORTS_REPORT_LAYOUT_H_
#define KESTO_KESTO_REPORTS_REPORT_LAYOUT_H_

// The page furniture of a report, built once per run from its definition.
//
// A mask stands for one output line of a record, one character per printed
// column: "B" the outside border, "V" a vertical line between fields, a space
// an empty column, character 128 + k a column of definition line k's field.
// The template (the first mask, or for a layout of several lines "B", fillers
// "1" and "B") sets the report's width and drives the border lines, the
// separator between records and the column headings.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "kesto/reports/report_definition.h"

namespace kesto::reports {

inline constexpr int kOutputLines = 20;
inline constexpr int kPageHeadingLines = 9;
// The widest a field is laid out; longer lengths from a file are cut to it.
inline constexpr int kMaxFieldLength = 1000;

// The mask character of definition line k (1-20).
inline char FieldMark(int k) { return static_cast<char>(128 + k); }
// k for a mask character, or 0 when it marks no field.
int FieldOfMark(char c);

// What fills the page heading placeholders.
struct HeadingStamp {
  std::string user_call;  // 6 characters, for "CCCCCC"
  std::string time;       // "hh:mm", for "TTTTT"
  std::string date;       // "mm/dd/yy", for "DDDDDDDD"
};

struct ReportLayout {
  std::array<std::string, kOutputLines> masks;  // output lines 1-20
  std::string template_mask;
  bool multi_line = false;
  bool headings = false;    // column headings on (off for a multi-line layout)
  bool compressed = false;  // wider than 100 columns: compressed print
  int margin = 0;
  std::string top_border;       // margin included; empty without a border
  std::string bottom_border;    // likewise
  std::string separator;        // empty when the horizontal option is "N"
  std::string column_headings;  // empty when headings are off
  std::array<std::string, kPageHeadingLines> page_headings;  // stamped, not centred

  std::size_t width() const { return template_mask.size(); }
  std::string Margin() const { return std::string(static_cast<std::size_t>(margin), ' '); }
};

// A definition line's length as laid out: negative counts as 0, the largest
// is kMaxFieldLength.
int LaidOutLength(const DefinitionLine& line);

// Builds masks, template and furniture from the definition's first 20 lines.
ReportLayout BuildLayout(const ReportDefinition& definition, const HeadingStamp& stamp);

// `text` with (width - its length) / 2 spaces in front; a text as wide as or
// wider than `width` gets none, and an empty text stays empty.
std::string Centred(std::string_view text, std::size_t width);

// The outside border, separator and column heading lines for a template
// (used by the layout and by the format form's sample). Each comes without
// margin; the caller's margin goes in front.
std::string TopBorderLine(std::string_view template_mask, const ReportOptions& options);
std::string BottomBorderLine(std::string_view top_border, std::size_t width);
std::string SeparatorLine(std::string_view template_mask, std::string_view top_border,
                          const ReportOptions& options);
std::string ColumnHeadingLine(std::string_view template_mask, const ReportDefinition& definition);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_REPORT_LAYOUT_H_
