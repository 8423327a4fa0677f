#ifndef KESTO_ENTRY_CONTACT_KEYS_H_
#define KESTO_ENTRY_CONTACT_KEYS_H_

// The keys a newly added contact gets in the log index KESTO.IDX.

#include <cstdint>
#include <string>
#include <vector>

#include "logdata/log_record.h"

namespace kesto::entry {

inline constexpr int kLogIndexSlot = 0;

// The add form's keys of a contact in memory form: the call without trailing
// blanks; "!" + the first 9 characters of Name without trailing blanks, upper
// case, unless Name starts with a space; likewise "#" + Qth.
std::vector<std::string> ContactKeys(const logdata::LogRecord& contact);

// Adds ContactKeys(contact) to the log index (slot 0) with `record_number`.
void AddContactKeys(const logdata::LogRecord& contact, std::int32_t record_number);

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_CONTACT_KEYS_H_
