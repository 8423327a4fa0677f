#ifndef KESTO_KESTO_REPORTS_RECORD_RENDER_H_
#define KESTO_KESTO_REPORTS_RECORD_RENDER_H_

#include <array>
#include <functional>
#include <string>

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

// The record's output lines 1-20 by the layout's masks, each with the margin
// in front; an output line whose mask is empty stays empty. A field's text is
// fitted to its columns (padded or cut, never beyond its 100th column).
std::array<std::string, kOutputLines> RenderRecord(const logdata::LogRecord& record,
                                                   const ReportDefinition& definition,
                                                   const ReportLayout& layout,
                                                   const AskFunction& ask);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_RECORD_RENDER_H_
