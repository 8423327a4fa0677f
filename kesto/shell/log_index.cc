/*
 * Opens and closes the log index through the shared session's key buffers.
 */
#include "kesto/shell/log_index.h"

#include "index/log_index.h"
#include "kesto/shell/shared_state.h"

namespace kesto::shell {

void OpenLogIndex() { index::OpenLogIndex(Shared().index); }

void CloseLogIndex() { index::CloseLogIndex(Shared().index); }

}  // namespace kesto::shell
