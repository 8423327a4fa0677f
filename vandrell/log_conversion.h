#ifndef KESTO_VANDRELL_LOG_CONVERSION_H_
#define KESTO_VANDRELL_LOG_CONVERSION_H_

#include <cstdint>
#include <string>

#include "logdata/log_record.h"
#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// Rewrites a KESTO.DAT whose record 1 is not a control record: the new file
// (a new control record, then old record k as record k + 1, a partial last
// record made whole with the bytes of an empty contact) is built in full
// under the work name and then renamed over KESTO.DAT in one step, so an
// interruption leaves the old log or the new one. KESTO.IDX is then rebuilt
// with one call key per contact, the progress shown on the conversion screen.
void ConvertOldLog(SetupUi& ui);

// Makes KESTO.IDX anew (duplicates on) with the call key of every record from
// 2 to the last of KESTO.DAT, showing the conversion screen. The index is
// built under the work name SCRATCH.IDX, forced to disk and renamed over
// KESTO.IDX only when complete.
void RebuildCallIndex(SetupUi& ui);

// The call key of a stored contact: the Call field up to its NUL, without
// trailing spaces.
std::string CallKey(const logdata::LogRecord& stored);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_LOG_CONVERSION_H_
