#ifndef KESTO_KESTO_BROWSE_RECORD_EDIT_H_
#define KESTO_KESTO_BROWSE_RECORD_EDIT_H_

#include <cstdint>
#include <functional>

namespace kesto::browse {

// The form the browse windows hand a record to: the contact form RecShow,
// unless a test puts another in its place. It runs with FormState 1 and the
// current record holding the contact, and leaves FormState 2 (save), 1
// (deleted), 0 (cancelled in the save question) or 99 (Esc).
struct EditForms {
  std::function<void()> rec_show;
};
EditForms& Editors();
// Shows RecShow modally: the default of Editors().rec_show.
void ShowRecShow();

// Reads contact `record` into the current record. A number outside the
// contacts of the file (an index entry left over from an older log) reads as
// an empty contact instead of ending the program. False in that case.
bool ReadContact(std::int32_t record);

// Views and edits contact `record` through the contact form in edit mode and
// writes back what the form saved (or marked deleted), calling the statistics
// update when the QSL bits changed. FormState is as before afterwards. The
// current record holds the record as stored when this returns.
void ViewAndEdit(std::int32_t record);

// Toggles the delete mark of contact `record` (255 <-> 0; any other mark is
// live and becomes 255) and writes it back, every other byte as stored.
void ToggleDeleteMark(std::int32_t record);

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_RECORD_EDIT_H_
