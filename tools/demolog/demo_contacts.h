#ifndef KESTO_TOOLS_DEMOLOG_DEMO_CONTACTS_H_
#define KESTO_TOOLS_DEMOLOG_DEMO_CONTACTS_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "logdata/log_record.h"

namespace kesto::demolog {

struct DemoContactOptions {
  std::int32_t contacts = 300;
  std::uint64_t seed = 1;
  // Contacts spread over these whole years, in order of date and time; the
  // span crosses 2000 so both halves of the two-digit year window occur.
  int first_year = 1997;
  int last_year = 2003;
};

// Receives each contact in memory form with the record number it gets in
// KESTO.DAT (2 for the first: record 1 is the control record).
using ContactSink =
    std::function<void(std::int32_t record_number, const logdata::LogRecord& memory)>;

// Generates `options.contacts` plausible contacts with calls drawn from
// `call_signs` (some calls worked often, most a few times, each with the same
// name and QTH every time): HF band frequencies fitting the mode, modes from
// the mode table, RST reports, UTC dates and times in ascending order, a few
// comments, SELCALs for AMTOR, QSL bits, and some contacts deleted or
// undeleted. The same options and calls give the same contacts.
// REQUIRES: call_signs is not empty.
void GenerateContacts(const DemoContactOptions& options, std::span<const std::string> call_signs,
                      const ContactSink& sink);

}  // namespace kesto::demolog

#endif  // KESTO_TOOLS_DEMOLOG_DEMO_CONTACTS_H_
