#include "kesto/browse/brwsemod.h"

#include "kesto/browse/brwscall.h"
#include "kesto/browse/brwsdate.h"
#include "kesto/browse/brwsname.h"
#include "kesto/browse/brwsqth.h"
#include "platform/devices/sound.h"

namespace kesto::browse {

namespace fs = session::form_state;
using platform::Bounds;

Brwsemod::Brwsemod(session::Session& session) : Form("Brwsemod"), session_(session) {
  SetCaption("Select Browse Mode ");
  SetGeometry(6, 27, 13, 26);
}

void Brwsemod::Create() {
  auto button = [this](const char* name, int row, const char* caption, std::int16_t state) {
    platform::Button* b = &Add<platform::Button>(name, Bounds{row, 4, 1, 16}, caption);
    b->on_click = [this, state] {
      session_.form_state = state;
      Unload();
    };
    return b;
  };
  CallSignButton = button("CallSignButton", 1, "&Call sign", fs::kBrowseByCall);
  DateButton = button("DateButton", 3, "&Date", fs::kBrowseByDate);
  buttonName = button("buttonName", 5, "&Name", fs::kBrowseByName);
  buttonQth = button("buttonQth", 7, "&Qth", fs::kBrowseByQth);
  ExitButton = button("ExitButton", 9, "&Exit", fs::kBrowseLeave);
  SetCancelButton(ExitButton);
}

void Brwsemod::Load() { SetBackColour(session_.form_back_colour()); }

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
