/*
 * Shows the browse-mode menu and runs the chosen window, over and over until Exit. A click stores
 * the button's number in the shared form_state and unloads the menu; BrowseModeLoop reads it once
 * the menu is gone.
 */
#include "kesto/shell/brwsemod.h"

#include "kesto/browse/brwscall.h"
#include "kesto/browse/brwsdate.h"
#include "kesto/browse/brwsname.h"
#include "kesto/browse/brwsqth.h"
#include "kesto/shell/shared_state.h"
#include "platform/sound.h"

namespace kesto::shell {

using platform::Bounds;

Brwsemod::Brwsemod() : Form("Brwsemod") {
  SetCaption("Select Browse Mode ");
  SetGeometry(6, 27, 13, 26);
}

void Brwsemod::Create() {
  auto button = [this](const char* name, int row, const char* caption, std::int16_t state) {
    platform::Button* b = &Add<platform::Button>(name, Bounds{row, 4, 1, 16}, caption);
    // `state` is captured by value because the handler runs long after Create has returned.
    b->on_click = [this, state] {
      Shared().form_state = state;
      Unload();
    };
    return b;
  };
  // The numbers don't follow the rows: Exit is last but leaves 2. They must match the cases in
  // BrowseModeLoop.
  CallSignButton = button("CallSignButton", 1, "&Call sign", 0);
  DateButton = button("DateButton", 3, "&Date", 1);
  buttonName = button("buttonName", 5, "&Name", 3);
  buttonQth = button("buttonQth", 7, "&Qth", 4);
  ExitButton = button("ExitButton", 9, "&Exit", 2);
  SetCancelButton(ExitButton);
}

void Brwsemod::Load() { SetBackColour(Shared().colours[19]); }

BrowseWindows LogBrowseWindows() {
  return {
      [] { browse::BrwsCall form; form.ShowModal(); },
      [] { browse::BrwsDate form; form.ShowModal(); },
      [] { browse::BrwsName form; form.ShowModal(); },
      [] { browse::BrwsQth form; form.ShowModal(); },
  };
}

void BrowseModeLoop(const BrowseWindows& windows) {
  while (true) {
    {
      // The inner scope destroys the menu before a browse window opens.
      Brwsemod choice;
      choice.ShowModal();
    }
    switch (Shared().form_state) {
      case 0: windows.by_call(); break;
      case 1: windows.by_date(); break;
      case 3: windows.by_name(); break;
      case 4: windows.by_qth(); break;
      case 2: return;
      default: platform::BrowseModeAlarm(); break;
    }
  }
}

}  // namespace kesto::shell
