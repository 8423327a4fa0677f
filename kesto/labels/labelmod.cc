#include "kesto/labels/labelmod.h"

#include "platform/forms/label.h"

namespace kesto::labels {

namespace fs = session::form_state;
using platform::Bounds;

Labelmod::Labelmod(session::Session& session) : Form("Labelmod"), session_(session) {
  SetCaption(" Label mode ");
  SetGeometry(4, 15, 16, 50);
}

void Labelmod::Create() {
  // Each choice: its button, and beside it what it does in one or two lines.
  auto choice = [this](const char* name, int row, const char* caption, std::int16_t code,
                       const char* first, const char* second) {
    platform::Button* b = &Add<platform::Button>(name, Bounds{row, 2, 1, 15}, caption);
    // Room for the longest caption ("log entries by callsign") whole.
    Add<platform::Label>(std::string(name) + "Text1", Bounds{row, 19, 1, 27}, first);
    if (*second)
      Add<platform::Label>(std::string(name) + "Text2", Bounds{row + 1, 19, 1, 27}, second);
    b->on_click = [this, code] {
      session_.form_state = code;
      Unload();
    };
    return b;
  };
  CallSignButton = choice("CallSignButton", 1, "&Call sign", fs::kLabelsByCall,
                          "Labels by entered call", "");
  DateButton = choice("DateButton", 3, "&Date", fs::kLabelsByDate, "Labels starting at a",
                      "specific date");
  QslButton = choice("QslButton", 6, "&Qsl Request", fs::kLabelsForRequests,
                     "Labels for outstanding", "QSL requests");
  AllButton = choice("AllButton", 9, "&All", fs::kLabelsForAll, "Print labels for all",
                     "log entries by callsign");
  CancelButton = choice("CancelButton", 12, "Cance&l", fs::kLabelsCancelled, "Cancel label print",
                        "Press <Esc>");
  SetCancelButton(CancelButton);
}

// A form closed any other way counts as Cancel.
void Labelmod::Load() {
  session_.form_state = fs::kLabelsCancelled;
  SetBackColour(session_.form_back_colour());
}

}  // namespace kesto::labels
