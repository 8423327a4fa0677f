#ifndef KESTO_KESTO_ADIF_REPLACEMENT_SET_H_
#define KESTO_KESTO_ADIF_REPLACEMENT_SET_H_

// The steps the import and confirm share when they make the log's files anew
// beside the old ones and put them in place as one set
// (logdata/log_replacement.h): each writes one work file, fsynced; on a
// failure the caller removes them all with RemoveReplacementWorkFiles().

#include <string>
#include <span>
#include <string_view>

#include "logbook/logbook.h"
#include "logdata/log_companion.h"
#include "platform/files/file_replacement.h"

namespace kesto::adif {

// Removes the work files of every pair, the companion's included; false.
bool RemoveReplacementWorkFiles();

// KESTOADX.DDD: the companion's valid entries, then `entries` (in parts,
// one after the other).
bool WriteCompanionWork(const logdata::Companion& companion,
                        std::span<const std::string_view> entries, std::string& error);
bool WriteCompanionWork(const logdata::Companion& companion, std::string_view entries,
                        std::string& error);

// Puts the work files in place together through `book`; on a failure, says
// whether the rest is due at the next start or the work files were removed.
bool PutWorkFilesInPlace(logbook::Logbook& book, bool with_companion, std::string& error);

}  // namespace kesto::adif

#endif  // KESTO_KESTO_ADIF_REPLACEMENT_SET_H_
