/*
 * Builds the add form's keys from the contact in memory and enters them in the session's log index
 * under its record number.
 */
#include "kesto/entry/contact_keys.h"

#include "index/log_keys.h"

namespace kesto::entry {

int AddContactKeys(session::Session& session, const logdata::LogRecord& contact,
                   std::int32_t record_number) {
  return index::AddLogKeys(session.LogIndex(), index::AddFormKeys(contact), record_number);
}

}  // namespace kesto::entry
