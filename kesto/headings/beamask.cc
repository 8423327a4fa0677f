#include "kesto/headings/beamask.h"

#include "logdata/log_record.h"
#include "platform/forms/label.h"

namespace kesto::headings {

using platform::Bounds;
namespace fs = session::form_state;

Beamask::Beamask(session::Session& session) : Form("Beamask"), session_(session) {
  SetCaption("Enter Callsign");
  SetGeometry(8, 24, 10, 32);
}

void Beamask::Create() {
  Add<platform::Label>("Label1", Bounds{1, 2, 1, 14}, "Enter call or");
  Add<platform::Label>("Label2", Bounds{2, 2, 1, 14}, "prefix");
  Add<platform::Label>("Label3", Bounds{6, 2, 1, 28}, "Select Exit when finished");
  Text1 = &Add<platform::TextBox>("Text1", Bounds{2, 16, 1, 12});
  OkButton = &Add<platform::Button>("OkButton", Bounds{4, 3, 1, 10}, "&Ok");
  ExitButton = &Add<platform::Button>("ExitButton", Bounds{4, 16, 1, 10}, "&Exit");
  OkButton->on_click = [this] {
    logdata::SetText(session_.log.current(), logdata::field::Call, Text1->text());
    session_.form_state = fs::kBeamaskOk;
    Hide();
  };
  ExitButton->on_click = [this] {
    session_.form_state = fs::kBeamaskExit;
    Hide();
  };
  SetCancelButton(ExitButton);
}

void Beamask::Load() { SetBackColour(session_.form_back_colour()); }

}  // namespace kesto::headings
