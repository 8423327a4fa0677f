#include "kesto/awards/qslrqsts.h"

#include "kesto/awards/qsl_figures.h"

namespace kesto::awards {

namespace fs = session::form_state;
using platform::Bounds;

Qslrqsts::Qslrqsts(session::Session& session) : Form("Qslrqsts"), session_(session) {
  SetCaption("Outstanding QSL Requests");
  SetGeometry(1, 0, 23, 80);
}

void Qslrqsts::Create() {
  List1 = &Add<platform::ListBox>("List1", Bounds{1, 1, 17, 76});
  DoneButton = &Add<platform::Button>("DoneButton", Bounds{19, 33, 1, 10}, "&Done");
  // The list comes first in the tab order, so it is the one focused when
  // the window opens: it hands that first focus to the Done button, which
  // makes the list.
  List1->on_got_focus = [this] {
    if (session_.form_state == fs::kRequestsToList) DoneButton->SetFocus();
  };
  DoneButton->on_got_focus = [this] {
    if (session_.form_state != fs::kRequestsToList) return;
    session_.form_state = fs::kRequestsListed;
    FillList();
    List1->SetFocus();
  };
  DoneButton->on_click = [this] { Unload(); };  // the next opening starts afresh
  SetCancelButton(DoneButton);
}

void Qslrqsts::Load() {
  session_.form_state = fs::kRequestsToList;
}

void Qslrqsts::FillList() {
  List1->Clear();
  for (const std::string& line : OutstandingRequests(session_.log)) List1->AddItem(line);
  if (List1->ListCount() > 0) List1->SetListIndex(0);
}

}  // namespace kesto::awards
