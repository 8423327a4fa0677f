/*
 * Offers the log reports that come with fixed definitions, and the way to the definition editor.
 * Load enables a built-in report's button if its definition file exists. A click puts the report's
 * name in the definition-name slot and runs Prgenit modally, which reads the slot when it loads.
 * The form closes itself once the report or the editor is done.
 */
#include "kesto/reports/printlog.h"

#include "kesto/reports/prgenit.h"
#include "kesto/reports/prlist.h"
#include "platform/files/file_names.h"

namespace kesto::reports {

using platform::Bounds;

namespace {

// The name goes without an extension because Prgenit adds ".RDF" itself. The two fields must
// therefore name the same file, as "LOGBOOK" and "LogBook.rdf" do apart from case.
struct BuiltinReport {
  const char* name;  // handed to the generator
  const char* file;  // that must exist
};
constexpr BuiltinReport kStandard{"LOGBOOK", "LogBook.rdf"};
constexpr BuiltinReport kCompressed{"LogBookX", "LogBookX.rdf"};
constexpr BuiltinReport kCallSorted{"ByCall_N", "ByCall_N.rdf"};
constexpr BuiltinReport kCallCompressed{"ByCall_X", "ByCall_X.rdf"};

}  // namespace

Printlog::Printlog(session::Session& session) : Form("Printlog"), session_(session) {
  SetCaption("Log File print selection");
  SetGeometry(5, 24, 15, 32);
}

void Printlog::Create() {
  auto button = [this](const char* name, int row, const char* caption) {
    return &Add<platform::Button>(name, Bounds{row, 2, 1, 26}, caption);
  };
  StandardButton = button("StandardButton", 1, "&Standard log print");
  CompressedButton = button("CompressedButton", 3, "&Compressed log print");
  CallSortedButton = button("CallSortedButton", 5, "C&all sorted log");
  CallCompressed = button("CallCompressed", 7, "Ca&ll sorted compressed");
  UserButton = button("UserButton", 9, "&User defined report");
  ExitButton = button("ExitButton", 11, "&Exit");
  StandardButton->on_click = [this] { Builtin(kStandard.name); };
  CompressedButton->on_click = [this] { Builtin(kCompressed.name); };
  CallSortedButton->on_click = [this] { Builtin(kCallSorted.name); };
  CallCompressed->on_click = [this] { Builtin(kCallCompressed.name); };
  UserButton->on_click = [this] {
    Prlist editor(session_);
    editor.ShowModal();
    Unload();
  };
  ExitButton->on_click = [this] { Unload(); };
  SetCancelButton(ExitButton);
}

void Printlog::Load() {
  SetBackColour(session_.form_back_colour());
  // Checked once on loading; a definition file that appears while the form is open does not enable
  // its button.
  StandardButton->SetEnabled(platform::FileExists(kStandard.file));
  CompressedButton->SetEnabled(platform::FileExists(kCompressed.file));
  CallSortedButton->SetEnabled(platform::FileExists(kCallSorted.file));
  CallCompressed->SetEnabled(platform::FileExists(kCallCompressed.file));
}

void Printlog::Builtin(const char* name) {
  // Must precede ShowModal, as the generator takes the name from the slot when it loads.
  SetDefinitionNameSlot(session_, name);
  Prgenit generator(session_);
  generator.ShowModal();
  Unload();
}

}  // namespace kesto::reports
