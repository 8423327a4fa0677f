/*
 * Sets the shared key buffers' slot, and stores each notice before showing it, so a form opened
 * later can still read it.
 */
#include "kesto/session/session.h"

#include <utility>

namespace kesto::session {

index::IndexBuffers& Session::LogIndex() {
  index.slot = index::kKestoIdxSlot;
  return index;
}

void Session::Notify(std::string text) {
  status_notice = std::move(text);
  if (status_row) status_row(status_notice);
}

}  // namespace kesto::session
