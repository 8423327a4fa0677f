/*
 * Describes the label mode menu purely as data: a spec of five choices, each with its form_state
 * code and one or two lines of notes, is handed together with the session's form_state to
 * platform::ChoiceForm, which does the rest.
 */
#include "kesto/labels/labelmod.h"

#include <string>

namespace kesto::labels {

namespace fs = session::form_state;
using platform::Bounds;

namespace {

// Each choice: its button, and beside it what it does in one or two lines.
platform::Choice LabelChoice(const char* name, int row, const char* caption, std::int16_t code,
                             const char* first, const char* second) {
  platform::Choice choice{name, Bounds{row, 2, 1, 15}, caption, code, {}};
  // Room for the longest caption ("log entries by callsign") whole.
  choice.notes.push_back({std::string(name) + "Text1", Bounds{row, 19, 1, 27}, first});
  // An empty second text means a one-line note, so no blank line is added for it.
  if (*second)
    choice.notes.push_back({std::string(name) + "Text2", Bounds{row + 1, 19, 1, 27}, second});
  return choice;
}

// `.cancel` counts from zero: 4 is the fifth choice, CancelButton, and has to change if a choice
// is put before it. A one-line note takes two rows and a two-line note three, hence rows 1, 3, 6,
// 9 and 12.
platform::ChoiceFormSpec LabelmodSpec(int back_colour) {
  return {.name = "Labelmod",
          .caption = " Label mode ",
          .frame = Bounds{4, 15, 16, 50},
          .choices = {LabelChoice("CallSignButton", 1, "&Call sign", fs::kLabelsByCall,
                                  "Labels by entered call", ""),
                      LabelChoice("DateButton", 3, "&Date", fs::kLabelsByDate,
                                  "Labels starting at a", "specific date"),
                      LabelChoice("QslButton", 6, "&Qsl Request", fs::kLabelsForRequests,
                                  "Labels for outstanding", "QSL requests"),
                      LabelChoice("AllButton", 9, "&All", fs::kLabelsForAll,
                                  "Print labels for all", "log entries by callsign"),
                      LabelChoice("CancelButton", 12, "Cance&l", fs::kLabelsCancelled,
                                  "Cancel label print", "Press <Esc>")},
          .cancel = 4,
          .cancel_on_open = true,
          .back_colour = back_colour};
}

}  // namespace

Labelmod::Labelmod(session::Session& session)
    : ChoiceForm(LabelmodSpec(session.form_back_colour()), session.form_state) {}

}  // namespace kesto::labels
