/*
 * Builds the shared state on the first Shared() call; ResetShared() clears that object in place,
 * so references to it stay valid.
 */
#include "kesto/shell/shared_state.h"

namespace kesto::shell {

SharedState& Shared() {
  static SharedState state;
  return state;
}

void ResetShared() {
  SharedState& s = Shared();
  s.log.Close();
  s.log.current() = {};
  s.log.read_buffer() = {};
  s.form_state = 0;
  s.user_call.clear();
  s.time_zone = 0;
  s.colours.fill(0);
  s.index = index::IndexBuffers();
}

}  // namespace kesto::shell
