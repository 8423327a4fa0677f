#ifndef KESTO_VANDRELL_DATA_FILES_H_
#define KESTO_VANDRELL_DATA_FILES_H_

#include "platform/files/log_lock.h"
#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// Brings the data files of the current directory into a usable state:
// KESTO.QSL gets its one zero record when empty; a log without its index gets
// the index rebuilt from its call signs (the operator is told); a missing
// QSL.IDX is made empty through SCRATCH.IDX; and when neither KESTO.DAT nor
// KESTO.IDX exists, a new log is made (and `lock` taken on it).
void CheckDataFiles(SetupUi& ui, platform::LogLock& lock);

// Makes a new log: KESTO.DAT with a new control record and two sample
// contacts, KESTO.IDX with their call keys, and the reference files the
// directory lacks. `lock` is taken on the new KESTO.DAT before anything is
// written into it; a program that made the log at the same moment ends this
// one with the in-use message.
void MakeNewLog(platform::LogLock& lock);

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_DATA_FILES_H_
