#ifndef KESTO_VANDRELL_DATA_FILES_H_
#define KESTO_VANDRELL_DATA_FILES_H_

#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// Brings the data files of the current directory into a usable state:
// KESTO.QSL gets its one zero record when empty; a log without its index gets
// the index rebuilt from its call signs (the operator is told); a missing
// QSL.IDX is made empty through SCRATCH.IDX; and when neither KESTO.DAT nor
// KESTO.IDX exists, a new log is made.
void CheckDataFiles(SetupUi& ui);

// Makes a new log: KESTO.DAT with a new control record and two sample
// contacts, KESTO.IDX with their call keys, and the reference files the
// directory lacks.
void MakeNewLog();

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_DATA_FILES_H_
