/*
 * Runs one report from its definition file to the printer or to a disk file. Load turns the name
 * in the session's slot into a path and reads the definition, storing a reason in problem_ if that
 * fails. The first focus on OutputBox then starts Run, which reports the problem or asks for the
 * destination and calls Generate. Generate hands the definition, the log and a sink to
 * GenerateReport, and closes or commits the output according to the outcome. The slot functions at
 * the top are shared with the forms that choose a report.
 */
#include "kesto/reports/prgenit.h"

#include <memory>

#include "kesto/output/labelout.h"
#include "kesto/output/replacing_file.h"
#include "kesto/reports/report_generator.h"
#include "logdata/text_helpers.h"
#include "platform/devices/clock.h"
#include "platform/forms/dialogs.h"
#include "platform/files/file_names.h"
#include "platform/devices/printer.h"
#include "platform/devices/sound.h"

namespace kesto::reports {
namespace {

using platform::Bounds;

constexpr const char* kDefinitionTitle = "Report Definition File";
constexpr const char* kGeneratorTitle = "Report Output Generation";

// Lets the generator write to a printer through the same interface as to a file. It owns the
// printer; Close comes after the last Write, and its result is how Generate learns whether the
// whole report was taken.
class PrinterSink : public output::ReportSink {
 public:
  explicit PrinterSink(std::unique_ptr<platform::Printer> printer) : printer_(std::move(printer)) {}
  void Write(std::string_view bytes) override { printer_->Write(bytes); }
  bool Close() { return printer_->Close(); }

 private:
  std::unique_ptr<platform::Printer> printer_;
};

class FormHost : public ReportHost {
 public:
  explicit FormHost(std::function<void(const std::string&)> show) : show_(std::move(show)) {}
  void Activity(const std::vector<std::string>& lines) override {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    show_(text);
  }
  std::string Ask() override { return platform::InputBox("`Ask' input ", "", ""); }

 private:
  std::function<void(const std::string&)> show_;
};

std::string TrimRight(std::string_view s) { return std::string(logdata::TrimRight(s)); }

}  // namespace

// The text comes back with its padding, so callers trim it before they build a file name.
std::string DefinitionNameSlot(const session::Session& session) {
  return std::string(logdata::RawText(session.log.current(), logdata::field::Call));
}

// Overwrites the Call field of the log's current record; whatever stood there is lost, so a caller
// that still needs it must save it first.
void SetDefinitionNameSlot(session::Session& session, const std::string& name) {
  logdata::SetText(session.log.current(), logdata::field::Call, name);
}

Prgenit::Prgenit(session::Session& session) : Form("Prgenit"), session_(session) {
  SetCaption("Report Output Generation");
  SetGeometry(5, 10, 13, 60);
}

void Prgenit::Create() {
  ActivityBox = &Add<platform::TextArea>("ActivityBox", Bounds{6, 2, 4, 54});
  Label1 = &Add<platform::Label>("Label1", Bounds{1, 2, 1, 30}, "Output destination");
  Label2 = &Add<platform::Label>("Label2", Bounds{5, 2, 1, 30}, "Activity");
  OutputBox = &Add<platform::TextBox>("OutputBox", Bounds{2, 2, 1, 54});
  OutputBox->SetLocked(true);
  OutputBox->on_got_focus = [this] {
    if (started_) return;
    // Set before Run and cleared again in Load, so that focus coming back to the box during the
    // run does not start a second one.
    started_ = true;
    Run();
  };
}

void Prgenit::Load() {
  SetBackColour(session_.form_back_colour());
  started_ = false;
  problem_.reset();
  definition_ = ReportDefinition{};
  const std::string name = TrimRight(DefinitionNameSlot(session_));
  path_ = name + ".RDF";
  // An empty name skips this check; the attempt to read ".RDF" then decides whether the run can go
  // on.
  if (!name.empty() && !DefinitionNameValid(name)) {
    // A problem is stored, not shown, while the form is loading. Run shows it at the first focus
    // and closes the form.
    problem_ = "\"" + name + "\" is not a report definition name. Can not continue!";
    return;
  }
  ShowActivity("Loading report parameters");
  std::optional<ReportDefinition> definition = ReadDefinitionFile(path_, kGeneratorLines);
  if (!definition) {
    problem_ = path_ + " not found. Can not continue!";
    return;
  }
  definition_ = std::move(*definition);
}

void Prgenit::ShowActivity(const std::string& text) {
  ActivityBox->SetText(text);
  Refresh();
}

void Prgenit::Run() {
  if (problem_) {
    platform::Beep();
    platform::MessageBox(*problem_, platform::kMbOk, kDefinitionTitle);
    Unload();
    return;
  }
  if (definition_.lines_left_out > 0) {
    platform::MessageBox("The report holds " + std::to_string(kGeneratorLines) +
                             " definition lines; " + std::to_string(definition_.lines_left_out) +
                             " more were left out.",
                         platform::kMbOk, kDefinitionTitle);
  }
  switch (output::AskOutput(session_.form_state, session_.form_back_colour())) {
    case output::labelout::kPrinter:
      Generate("LPT1", true);
      break;
    case output::labelout::kDisk:
      // Load built path_ by adding ".RDF", so dropping four characters leaves the bare name:
      // "LOGBOOK.RDF" becomes "LOGBOOK.PRT".
      Generate(path_.substr(0, path_.size() - 4) + ".PRT", false);
      break;
    default:
      break;
  }
  Unload();
}

void Prgenit::Generate(const std::string& destination, bool to_printer) {
  std::unique_ptr<PrinterSink> printer;
  std::unique_ptr<output::ReplacingFile> file;
  // Borrowed from whichever of the two owners above gets filled; they must outlive the
  // GenerateReport call.
  output::ReportSink* sink = nullptr;
  if (to_printer) {
    std::unique_ptr<platform::Printer> lpt = platform::Printer::Open();
    if (!lpt) {
      platform::MessageBox("Open failure of your printer", platform::kMbOk, kGeneratorTitle);
      return;
    }
    printer = std::make_unique<PrinterSink>(std::move(lpt));
    sink = printer.get();
  } else {
    file = std::make_unique<output::ReplacingFile>(destination);
    sink = file.get();
  }
  OutputBox->SetText("Output: " + destination);
  Refresh();

  FormHost host([this](const std::string& text) { ShowActivity(text); });
  ReportContext context{session_.log, session_.index, session_.user_call,
                        session_.Clock().Now()};
  const ReportResult result = GenerateReport(definition_, context, host, *sink);

  bool delivered = true;
  // The printer is closed whatever the outcome, but a failed delivery is reported just for a
  // listed report, since the other outcomes bring their own message.
  if (printer) delivered = printer->Close();
  // Must come before the reset below. With another outcome the file stays uncommitted and the
  // reset discards it.
  if (file && result.outcome == ReportOutcome::kListed) file->Commit();
  file.reset();  // an uncommitted work file is removed
  switch (result.outcome) {
    case ReportOutcome::kListed:
      if (!delivered) {
        platform::MessageBox("The printer did not take the whole report", platform::kMbOk,
                             kGeneratorTitle);
      }
      break;
    case ReportOutcome::kNothingSelected:
      // Removes a listing that an earlier run left under this name, so it cannot be taken for the
      // result of this one.
      if (!to_printer) platform::DeleteFile(destination);
      platform::MessageBox("No log entries match this report definition", platform::kMbOk,
                           kGeneratorTitle);
      break;
    case ReportOutcome::kAddKeyFailure:
      PrintAt(11, 2, "Add key failure " + std::to_string(result.failure_code));
      platform::MessageBox("Add key failure " + std::to_string(result.failure_code),
                           platform::kMbOk, kGeneratorTitle);
      break;
  }
}

}  // namespace kesto::reports
