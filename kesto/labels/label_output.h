#ifndef KESTO_KESTO_LABELS_LABEL_OUTPUT_H_
#define KESTO_KESTO_LABELS_LABEL_OUTPUT_H_

#include <memory>
#include <string_view>

#include "kesto/output/replacing_file.h"
#include "platform/devices/printer.h"

namespace kesto::labels {

// Where one label run's labels go: the printer (LPT1), or the disk file
// LABELS made anew. The file is written beside the old LABELS and replaces it
// only when the run ends having written at least one label; a run left before
// it ends, or one with nothing to print, leaves the old file.
class LabelOutput {
 public:
  // Nothing when the printer cannot be opened.
  static std::unique_ptr<LabelOutput> ToPrinter();
  static std::unique_ptr<LabelOutput> ToDisk();

  void Write(std::string_view bytes);
  // The run has ended: the file replaces LABELS when a label was written; the
  // printer is closed.
  // False when the printer could not take the output.
  bool Finish();
  // The run was left before it ended (Exit, Cancel): the printer is closed
  // with what it got; the file is dropped.
  void Abandon();

 private:
  std::unique_ptr<platform::Printer> printer_;
  std::unique_ptr<output::ReplacingFile> file_;
  bool wrote_label_ = false;
};

}  // namespace kesto::labels

#endif  // KESTO_KESTO_LABELS_LABEL_OUTPUT_H_
