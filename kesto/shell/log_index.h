#ifndef KESTO_KESTO_SHELL_LOG_INDEX_H_
#define KESTO_KESTO_SHELL_LOG_INDEX_H_

namespace kesto::shell {

// Opens KESTO.IDX in index slot 0 with duplicates on for the whole run; a
// file that cannot be opened ends the program through the index engine's
// fatal report.
void OpenLogIndex();
// Closes it at shutdown.
void CloseLogIndex();

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_LOG_INDEX_H_
