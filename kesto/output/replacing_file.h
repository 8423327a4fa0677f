#ifndef KESTO_KESTO_OUTPUT_REPLACING_FILE_H_
#define KESTO_KESTO_OUTPUT_REPLACING_FILE_H_

#include <string>
#include <string_view>

#include "kesto/output/report_sink.h"
#include "platform/files/file_replacement.h"

namespace kesto::output {

// A report, label or definition file written whole beside the one it
// replaces (platform::WorkFile, the target's name plus ".$$$"); Commit puts
// it in place. Until then the old file stays as it was; one dropped without
// Commit removes its work file. A failure ends the program as a platform
// error: these files are written from forms that have no way to go on.
class ReplacingFile : public ReportSink {
 public:
  // `name` is matched without regard to case; a new file gets the upper-case
  // name.
  explicit ReplacingFile(std::string_view name);

  void Write(std::string_view bytes) override;
  void Commit();
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  platform::WorkFile work_;
};

}  // namespace kesto::output

#endif  // KESTO_KESTO_OUTPUT_REPLACING_FILE_H_
