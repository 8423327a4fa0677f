#ifndef KESTO_ENTRY_VIEW_LOG_H_
#define KESTO_ENTRY_VIEW_LOG_H_

#include "kesto/session/session.h"

namespace kesto::entry {

// Shows, read-only and one after the other, the contacts whose call starts
// with Call of the current record (trailing blanks removed), in log-index
// order, each in the contact form in view mode. Tab brings the next one; Esc
// or the view timer ends the view.
void ViewLog(session::Session& session);

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_VIEW_LOG_H_
