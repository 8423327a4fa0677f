#ifndef KESTO_ENTRY_CONTACT_KEYS_H_
#define KESTO_ENTRY_CONTACT_KEYS_H_

// The keys a newly added contact gets in the log index KESTO.IDX.

#include <cstdint>

#include "kesto/session/session.h"
#include "logdata/log_record.h"

namespace kesto::entry {

// Adds the add form's keys of `contact` (memory form: the call, "!" name and
// "#" QTH keys of index::AddFormKeys) to the log index with `record_number`,
// through the session's key buffer. Returns how many were added.
int AddContactKeys(session::Session& session, const logdata::LogRecord& contact,
                   std::int32_t record_number);

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_CONTACT_KEYS_H_
