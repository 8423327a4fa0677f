#ifndef KESTO_KESTO_BROWSE_RECORD_EDIT_H_
#define KESTO_KESTO_BROWSE_RECORD_EDIT_H_

#include <cstdint>
#include <functional>

#include "kesto/session/session.h"

namespace kesto::browse {

// The form the browse windows hand a record to: the contact form RecShow,
// unless a test puts another in its place. It runs with FormState 1 and the
// current record holding the contact, and leaves FormState 2 (save), 1
// (deleted), 0 (cancelled in the save question) or 99 (Esc).
using EditForm = std::function<void(session::Session&)>;
// Shows RecShow modally: the browse windows' edit form unless set otherwise.
void ShowRecShow(session::Session& session);

// Reads contact `record` into the current record. A number outside the
// contacts of the file (an index entry left over from an older log) reads as
// an empty contact instead of ending the program. False in that case.
bool ReadContact(session::Session& session, std::int32_t record);

// Views and edits contact `record` through `edit` (the contact form in edit
// mode) and writes back what the form saved (or marked deleted) through the
// logbook: the keys of a changed call, name or QTH follow the change, and
// the statistics a change of the QSL bits. FormState is as before
// afterwards. The current record holds the record as stored when this returns.
void ViewAndEdit(session::Session& session, std::int32_t record,
                 const EditForm& edit = ShowRecShow);

// Toggles the delete mark of contact `record` (255 <-> 0; any other mark is
// live and becomes 255) and writes it back, every other byte as stored.
void ToggleDeleteMark(session::Session& session, std::int32_t record);

}  // namespace kesto::browse

#endif  // KESTO_KESTO_BROWSE_RECORD_EDIT_H_
