#include "kesto/labels/label_output.h"

namespace kesto::labels {

// The file's name as the operator knows it; a new one is made upper case.
constexpr char kLabelsFileName[] = "LabelS";

std::unique_ptr<LabelOutput> LabelOutput::ToPrinter() {
  auto printer = platform::Printer::Open();
  if (!printer) return nullptr;
  auto output = std::make_unique<LabelOutput>();
  output->printer_ = std::move(printer);
  return output;
}

std::unique_ptr<LabelOutput> LabelOutput::ToDisk() {
  auto output = std::make_unique<LabelOutput>();
  output->file_ = std::make_unique<output::ReplacingFile>(kLabelsFileName);
  return output;
}

void LabelOutput::Write(std::string_view bytes) {
  if (printer_) printer_->Write(bytes);
  if (file_) file_->Write(bytes);
  if (!bytes.empty()) wrote_label_ = true;
}

bool LabelOutput::Finish() {
  // A run that wrote no label leaves the labels of the run before.
  if (file_ && wrote_label_) file_->Commit();
  file_.reset();
  bool delivered = printer_ ? printer_->Close() : true;
  printer_.reset();
  return delivered;
}

void LabelOutput::Abandon() {
  file_.reset();
  if (printer_) printer_->Close();
  printer_.reset();
}

}  // namespace kesto::labels
