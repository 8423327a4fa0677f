/*
 * Asks for a date and passes the answer back through the session instead of a return value. The
 * typed text goes into Qth of the current record and the button pressed into form_state, and
 * BrwsDate::AskDate reads both after the dialog has closed.
 */
#include "kesto/browse/brwsedat.h"

#include "logdata/log_record.h"

namespace kesto::browse {

using platform::Bounds;

namespace fs = session::form_state;

Brwsedat::Brwsedat(session::Session& session) : Form("Brwsedat"), session_(session) {
  SetCaption("Browse Log File by Date");
  SetGeometry(6, 15, 12, 50);
}

void Brwsedat::Create() {
  Add<platform::Label>("Label1", Bounds{1, 2, 1, 30}, "Enter date to be found:");
  Add<platform::Label>("Label2", Bounds{3, 2, 1, 30}, "Acceptable formats are:");
  Add<platform::Label>("Label3", Bounds{4, 4, 1, 44}, "mm-dd-yy OR mm/dd/yy");
  Add<platform::Label>("Label4", Bounds{5, 4, 1, 44}, "OR mmddyy (the year in 2 or 4 digits)");
  Add<platform::Label>("Label6", Bounds{6, 4, 1, 44}, "OR yyyy-mm-dd");
  Add<platform::Label>("Label5", Bounds{7, 2, 1, 5}, "Date");
  DateText = &Add<platform::TextBox>("DateText", Bounds{7, 8, 1, 12});
  OkButton = &Add<platform::Button>("OkButton", Bounds{9, 4, 1, 10}, "&Ok");
  CancelButton = &Add<platform::Button>("CancelButton", Bounds{9, 22, 1, 12}, "&Cancel");
  DateText->on_lost_focus = [this] { HandOver(); };
  OkButton->on_click = [this] {
    session_.form_state = fs::kDateOk;
    // Stores the text here too, so the result does not depend on a lost focus having come first;
    // it has to happen before the form is unloaded.
    HandOver();
    Unload();
  };
  CancelButton->on_click = [this] {
    session_.form_state = fs::kDateCancelled;
    Unload();
  };
  SetCancelButton(CancelButton);
}

void Brwsedat::Load() { SetBackColour(session_.form_back_colour()); }

// Passes the text on unchecked; AskDate trims and parses it. What Qth held before is overwritten,
// even if Cancel follows.
void Brwsedat::HandOver() {
  logdata::SetText(session_.log.current(), logdata::field::Qth, DateText->text());
}

}  // namespace kesto::browse
