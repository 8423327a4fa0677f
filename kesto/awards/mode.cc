#include "kesto/awards/mode.h"

namespace kesto::awards {

namespace fs = session::form_state;
using platform::Bounds;

Mode::Mode(session::Session& session) : Form("Mode"), session_(session) {
  SetCaption("Mode");
  SetGeometry(5, 29, 14, 22);
}

void Mode::Create() {
  auto button = [this](const char* name, int row, const char* caption, std::int16_t state) {
    platform::Button* b = &Add<platform::Button>(name, Bounds{row, 4, 1, 12}, caption);
    b->on_click = [this, state] {
      session_.form_state = state;
      Hide();
    };
    return b;
  };
  cmdVOICE = button("cmdVOICE", 1, "&Phone", fs::kModeVoice);
  cmdCW = button("cmdCW", 3, "&CW", fs::kModeCw);
  cmdDigital = button("cmdDigital", 5, "&Rtty", fs::kModeDigital);
  cmdALL = button("cmdALL", 7, "&Mixed", fs::kModeAll);
  cmdCancel = button("cmdCancel", 10, "Ca&ncel", fs::kModeCancel);
  SetCancelButton(cmdCancel);
}


ModeClass ChooseModeClass(session::Session& session) {
  Mode form(session);
  form.ShowModal();
  return ModeClassOf(session.form_state);
}

}  // namespace kesto::awards
