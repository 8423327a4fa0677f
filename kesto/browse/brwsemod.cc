/*
 * Runs the choice between the browse windows. The choice form leaves its answer in the session's
 * form_state, and the loop maps that value to one of the functions in BrowseWindows, runs it, and
 * then shows a new choice form. Passing the functions in as a struct keeps the loop independent of
 * the window classes.
 */
#include "kesto/browse/brwsemod.h"

#include "kesto/browse/brwscall.h"
#include "kesto/browse/brwsdate.h"
#include "kesto/browse/brwsname.h"
#include "kesto/browse/brwsqth.h"
#include "platform/devices/sound.h"

namespace kesto::browse {

namespace fs = session::form_state;
using platform::Bounds;

namespace {

// The cancel value is a position in the list of choices, counted from 0, so 4 is Exit; it must
// follow when a choice is added or moved.
platform::ChoiceFormSpec BrwsemodSpec(int back_colour) {
  return {.name = "Brwsemod",
          .caption = "Select Browse Mode ",
          .frame = Bounds{6, 27, 13, 26},
          .choices = {{"CallSignButton", Bounds{1, 4, 1, 16}, "&Call sign", fs::kBrowseByCall},
                      {"DateButton", Bounds{3, 4, 1, 16}, "&Date", fs::kBrowseByDate},
                      {"buttonName", Bounds{5, 4, 1, 16}, "&Name", fs::kBrowseByName},
                      {"buttonQth", Bounds{7, 4, 1, 16}, "&Qth", fs::kBrowseByQth},
                      {"ExitButton", Bounds{9, 4, 1, 16}, "&Exit", fs::kBrowseLeave}},
          .cancel = 4,
          .back_colour = back_colour};
}

}  // namespace

Brwsemod::Brwsemod(session::Session& session)
    : ChoiceForm(BrwsemodSpec(session.form_back_colour()), session.form_state) {}

// Filled by position: the order must match the members by_call, by_date, by_name and by_qth.
BrowseWindows LogBrowseWindows() {
  return {
      [](session::Session& s) { BrwsCall form(s); form.ShowModal(); },
      [](session::Session& s) { BrwsDate form(s); form.ShowModal(); },
      [](session::Session& s) { BrwsName form(s); form.ShowModal(); },
      [](session::Session& s) { BrwsQth form(s); form.ShowModal(); },
  };
}

void BrowseModeAlarm() {
  platform::PlayTone(800, 2);
  platform::PlayTone(600, 2);
}

void BrowseModeLoop(session::Session& session, const BrowseWindows& windows) {
  while (true) {
    {
      // The block destroys the choice form before the chosen window opens. Browse windows write
      // form_state as well, so each round needs a fresh choice before the switch.
      Brwsemod choice(session);
      choice.ShowModal();
    }
    switch (session.form_state) {
      case fs::kBrowseByCall: windows.by_call(session); break;
      case fs::kBrowseByDate: windows.by_date(session); break;
      case fs::kBrowseByName: windows.by_name(session); break;
      case fs::kBrowseByQth: windows.by_qth(session); break;
      case fs::kBrowseLeave: return;
      default: BrowseModeAlarm(); break;
    }
  }
}

}  // namespace kesto::browse
