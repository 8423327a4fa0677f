#include "kesto/shell/log_index.h"

#include "index/idx.h"

namespace kesto::shell {

void OpenLogIndex() { index::IdxOpen("KESTO.IDX", 1, 0); }
void CloseLogIndex() { index::IdxClose(0); }

}  // namespace kesto::shell
