#ifndef KESTO_MAINT_RESEQUENCED_H_
#define KESTO_MAINT_RESEQUENCED_H_

// A contact as the maintenance run's new log stores it: legacy date and time
// converted (in this image only: the old log is not written), every text
// field in stored form (trimmed, a 0 byte, space filling), Name and Qth
// capitalised by NAMECAS2. Freq keeps its stored text: the reading's
// normalisation (14070 read as 140.70) is for the screen, not for the file.

#include "logdata/log_record.h"

namespace kesto::maint {

// True when Date or Time still has an older writer's separators.
bool HasLegacyStamp(const logdata::LogRecord& stored);

logdata::LogRecord Resequenced(const logdata::LogRecord& stored);

}  // namespace kesto::maint

#endif  // KESTO_MAINT_RESEQUENCED_H_
