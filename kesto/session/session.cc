/*
 * Hands out the session's own key buffers, not a copy.
 */
#include "kesto/session/session.h"

namespace kesto::session {

index::IndexBuffers& Session::LogIndex() {
  index.slot = index::kKestoIdxSlot;
  return index;
}

}  // namespace kesto::session
