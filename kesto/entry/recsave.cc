#include "kesto/entry/recsave.h"

#include <cstdint>

#include "platform/forms/button.h"
#include "platform/forms/label.h"

namespace kesto::entry {

namespace fs = session::form_state;

RecSave::RecSave(session::Session& session) : Form("RecSave"), session_(session) {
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
      {"SaveButton", "&Save", "Save log record", fs::kRecSaveSave},
      {"DeleteButton", "&Delete", "Delete the record", fs::kRecSaveDelete},
      {"ReDoButton", "&Redo", "Re-process entry", fs::kRecSaveRedo},
      {"ExitButton", "&Cancel", "Return to browse", fs::kRecSaveCancel},
  };
  int row = 1;
  for (const Row& r : kRows) {
    auto& button = Add<platform::Button>(r.button, platform::Bounds{row, 2, 1, 12}, r.caption);
    // The labels end a column short of the border's inner column.
    Add<platform::Label>(std::string(r.button) + "Label", platform::Bounds{row, 15, 1, 18},
                         r.label);
    std::int16_t answer = r.answer;
    button.on_click = [this, answer] {
      session_.form_state = answer;
      Unload();
    };
    if (answer == fs::kRecSaveCancel) SetCancelButton(&button);
    row += 2;
  }
}

void RecSave::Load() { SetBackColour(session_.form_back_colour()); }

}  // namespace kesto::entry
