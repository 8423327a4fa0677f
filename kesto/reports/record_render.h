#ifndef KESTO_KESTO_REPORTS_RECORD_RENDER_H_
#define KESTO_KESTO_REPORTS_RECORD_RENDER_H_

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "kesto/reports/report_definition.h"
#include "kesto/reports/report_layout.h"
#include "logdata/log_record.h"

namespace kesto::reports {

// Asks the operator for the text of an Ask field (once for each printed
// record that has one).
using AskFunction = std::function<std::string()>;

// The printed text of definition line `line` for a record in memory form,
// before it is fitted to its columns; nothing for a field code that prints
// nothing.
std::string FieldText(const logdata::LogRecord& record, const DefinitionLine& line,
                      const AskFunction& ask);
// The same into `out` (replacing what it held).
void FieldTextInto(const logdata::LogRecord& record, const DefinitionLine& line,
                   const AskFunction& ask, std::string& out);

// Renders records of one run: the masks are turned once into runs of
// columns, and the lines are built into buffers that keep their room.
class RecordRenderer {
 public:
  RecordRenderer(const ReportDefinition& definition, const ReportLayout& layout);
  // Output lines 1-20 of the record, as RenderRecord gives them.
  void Render(const logdata::LogRecord& record, const AskFunction& ask,
              std::array<std::string, kOutputLines>& out);

 private:
  struct Segment {
    char character;  // the column's character, when `line` is null
    const DefinitionLine* line = nullptr;
    std::size_t columns = 1;
  };
  std::array<std::vector<Segment>, kOutputLines> plans_;
  std::array<bool, kOutputLines> used_{};
  std::string margin_;
  std::string text_;  // a field's text, reused
};

// The record's output lines 1-20 by the layout's masks, each with the margin
// in front; an output line whose mask is empty stays empty. A field's text is
// fitted to its columns (padded or cut, never beyond its 100th column).
std::array<std::string, kOutputLines> RenderRecord(const logdata::LogRecord& record,
                                                   const ReportDefinition& definition,
                                                   const ReportLayout& layout,
                                                   const AskFunction& ask);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_RECORD_RENDER_H_
