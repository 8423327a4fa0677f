#include "kesto/shell/log_index.h"

namespace kesto::shell {

// The index engine is wired in once it is part of the build.
void OpenLogIndex() {}
void CloseLogIndex() {}

}  // namespace kesto::shell
