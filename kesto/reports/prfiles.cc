/*
 * Lets the operator pick a report definition and passes the answer back through the session. The
 * buttons, Enter and a double-click end in Leave, which records a form state and unloads; a chosen
 * file also puts its name in the definition-name slot. The caller runs the form modally and reads
 * both afterwards.
 */
#include "kesto/reports/prfiles.h"

#include "kesto/reports/prgenit.h"
#include "platform/terminal/input_event.h"

namespace kesto::reports {

using platform::Bounds;
namespace fs = session::form_state;

Prfiles::Prfiles(session::Session& session) : Form("Prfiles"), session_(session) {
  SetCaption("Print format selection");
  SetGeometry(4, 22, 16, 36);
}

void Prfiles::Create() {
  FileList = &Add<platform::FileListBox>("FileList", Bounds{1, 2, 12, 16}, "*.RDF");
  ExecuteButton = &Add<platform::Button>("ExecuteButton", Bounds{2, 20, 1, 12}, "E&xecute");
  NewButton = &Add<platform::Button>("NewButton", Bounds{5, 20, 1, 12}, "&New report");
  ExitButton = &Add<platform::Button>("ExitButton", Bounds{8, 20, 1, 12}, "&Exit");
  FileList->on_double_click = [this] { Execute(); };
  FileList->on_key_press = [this](int& key) {
    if (key == platform::key::kEnter) {
      key = 0;
      Execute();
    }
  };
  ExecuteButton->on_click = [this] { Execute(); };
  NewButton->on_click = [this] { Leave(fs::kPrfilesNew); };
  ExitButton->on_click = [this] { Leave(fs::kPrfilesExit); };
  SetCancelButton(ExitButton);
}

void Prfiles::Load() {
  SetBackColour(session_.form_back_colour());
  if (FileList->ListCount() > 0) FileList->SetListIndex(0);
}

// With no file in the list there is nothing to execute.
void Prfiles::Execute() {
  const int selected = FileList->list_index();
  if (selected < 0 || selected >= FileList->ListCount()) return;
  const std::string& file = FileList->List(selected);
  // "LOGBOOK.RDF" gives "LOGBOOK". For a name with no dot, find returns npos and substr keeps the
  // whole name. The slot is filled before Leave closes the form.
  SetDefinitionNameSlot(session_, file.substr(0, file.find('.')));
  Leave(fs::kPrfilesChosen);
}

void Prfiles::Leave(std::int16_t state) {
  session_.form_state = state;
  Unload();
}

}  // namespace kesto::reports
