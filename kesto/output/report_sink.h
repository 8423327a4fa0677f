#ifndef KESTO_KESTO_OUTPUT_REPORT_SINK_H_
#define KESTO_KESTO_OUTPUT_REPORT_SINK_H_

#include <string_view>

namespace kesto::output {

// Where a listing's bytes go (the printer or the .PRT work file).
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

}  // namespace kesto::output

#endif  // KESTO_KESTO_OUTPUT_REPORT_SINK_H_
