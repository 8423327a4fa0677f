/*
 * Describes the question after an edit as data, and leaves showing it and returning the answer to
 * the ChoiceForm base. The description is built by a free function because the base needs it
 * complete before this class exists.
 */
#include "kesto/entry/recsave.h"

#include <cstdint>
#include <string>

namespace kesto::entry {

namespace fs = session::form_state;
using platform::Bounds;

namespace {

platform::ChoiceFormSpec RecSaveSpec(int back_colour) {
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
  platform::ChoiceFormSpec spec{.name = "RecSave",
                                .caption = "Save log record",
                                .frame = Bounds{7, 22, 12, 36},
                                .back_colour = back_colour};
  int row = 1;
  for (const Row& r : kRows) {
    // The size is read before the row is added, so it is the index that the row will get: 3 for
    // the fourth.
    if (r.answer == fs::kRecSaveCancel) spec.cancel = static_cast<int>(spec.choices.size());
    // The labels end a column short of the border's inner column.
    platform::ChoiceNote label{std::string(r.button) + "Label", Bounds{row, 15, 1, 18}, r.label};
    spec.choices.push_back({r.button, Bounds{row, 2, 1, 12}, r.caption, r.answer, {label}});
    row += 2;
  }
  return spec;
}

}  // namespace

// The answer comes back through the session's form_state, where RecShow::FinishEdit reads it.
RecSave::RecSave(session::Session& session)
    : ChoiceForm(RecSaveSpec(session.form_back_colour()), session.form_state) {}

}  // namespace kesto::entry
