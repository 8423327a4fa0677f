/*
 * Builds a menu window whose buttons each lead to a QSL or award window. Create makes the controls
 * and wires them; a press builds the target window as a local over the shared session and shows it
 * modally, so each opening starts from a new object. Done records the menu's result in the session
 * before hiding.
 */
#include "kesto/awards/qsl.h"

#include "kesto/awards/dxcc.h"
#include "kesto/awards/qslrqsts.h"
#include "kesto/awards/qslstats.h"
#include "kesto/awards/was.h"
#include "platform/forms/label.h"

namespace kesto::awards {

using platform::Bounds;

Qsl::Qsl(session::Session& session) : Form("Qsl"), session_(session) {
  SetCaption("QSLs");
  SetGeometry(4, 22, 17, 36);
}

void Qsl::Create() {
  auto button = [this](const char* name, int row, const char* caption) {
    return &Add<platform::Button>(name, Bounds{row, 3, 1, 14}, caption);
  };
  // Button rows lie three apart, leaving room for a two-line caption beside each: Statistics at
  // row 1 has its text on rows 1 and 2.
  auto label = [this](const char* name, int row, const char* caption) {
    Add<platform::Label>(name, Bounds{row, 20, 1, 13}, caption);
  };
  StatisticsButton = button("StatisticsButton", 1, "&Statistics");
  RequestsButton = button("RequestsButton", 4, "&Requests");
  WASButton = button("WASButton", 7, "&WAS");
  DXCCButton = button("DXCCButton", 10, "&DXCC");
  DoneButton = button("DoneButton", 13, "&Exit");
  label("Label1", 1, "Received QSL");
  label("Label4", 2, "statistics");
  label("Label2", 4, "Outstanding");
  label("Label5", 5, "QSL Requests");
  label("Label6", 7, "Worked All");
  label("Label7", 8, "States");
  label("Label8", 10, "DX Century");
  label("Label9", 11, "Club");

  StatisticsButton->on_click = [this] {
    Qslstats form(session_);
    form.ShowModal();
  };
  RequestsButton->on_click = [this] {
    Qslrqsts form(session_);
    form.ShowModal();
  };
  WASButton->on_click = [this] {
    Was form(session_);
    form.ShowModal();
  };
  DXCCButton->on_click = [this] {
    DXCC form(session_);
    form.ShowModal();
  };
  DoneButton->on_click = [this] {
    session_.form_state = session::form_state::kQslMenuDone;
    Hide();
  };
  SetCancelButton(DoneButton);
}


}  // namespace kesto::awards
