// Feeds arbitrary bytes to the .RDF reader as a definition file, then lays
// out, selects and renders a contact with whatever definition came of it.
// What the writer writes must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kesto/reports/record_render.h"
#include "kesto/reports/record_selection.h"
#include "kesto/reports/report_definition.h"
#include "kesto/reports/report_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesto::reports;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t capacity : {kGeneratorLines, kEditorLines}) {
    const ReportDefinition d = ParseDefinition(text, capacity);
    if (d.lines.size() > capacity) std::abort();
    const std::string written = DefinitionText(d);
    if (DefinitionText(ParseDefinition(written, capacity)) != written) std::abort();
    if (!CheckDefinitionText(written, capacity).empty()) std::abort();
    (void)CheckDefinitionText(text, capacity);
  }
  const ReportDefinition d = ParseDefinition(text, kGeneratorLines);
  const ReportLayout layout = BuildLayout(d, {"W1AW  ", "12:00", "01/01/96"});
  kesto::logdata::LogRecord record = kesto::logdata::EmptyContact();
  kesto::logdata::SetText(record, kesto::logdata::field::Call, "W1AW");
  kesto::logdata::SetText(record, kesto::logdata::field::Date, "010196");
  const auto key = SortKey(record, d);
  if (key && (key->empty() || key->size() > kMaxSortKey)) std::abort();
  (void)RenderRecord(record, d, layout, [] { return std::string("ask"); });
  return 0;
}
