/*
 * Lays out a four-way question from one table, with a button and its label on every second row. A
 * click passes its row's number to the shared state and unloads the form, and the background
 * colour is fetched at each load.
 */
#include "kesto/entry/rec_save.h"

#include <cstdint>

#include "kesto/shell/shared_state.h"
#include "platform/button.h"
#include "platform/label.h"

namespace kesto::entry {

RecSave::RecSave() : Form("RecSave") {
  SetCaption("Save log record");
  SetGeometry(7, 22, 12, 36);
}

void RecSave::Create() {
  struct Row {
    const char* button;
    const char* caption;
    const char* label;
    std::int16_t answer;
  };
  static constexpr Row kRows[] = {
      {"SaveButton", "&Save", "Save log record", 1},
      {"DeleteButton", "&Delete", "Delete the record", 2},
      {"ReDoButton", "&Redo", "Re-process entry", 3},
      {"ExitButton", "&Cancel", "Return to browse", 4},
  };
  int row = 1;
  for (const Row& r : kRows) {
    auto& button = Add<platform::Button>(r.button, platform::Bounds{row, 2, 1, 12}, r.caption);
    Add<platform::Label>(std::string(r.button) + "Label", platform::Bounds{row, 16, 1, 18},
                         r.label);
    // The handler keeps its own copy of the number, since it runs after this loop has ended.
    std::int16_t answer = r.answer;
    button.on_click = [this, answer] {
      // The answer is stored before the form unloads, so it is in place once the form has closed.
      shell::Shared().form_state = answer;
      Unload();
    };
    if (answer == 4) SetCancelButton(&button);
    row += 2;
  }
}

void RecSave::Load() { SetBackColour(shell::Shared().colours[19]); }

}  // namespace kesto::entry
