#ifndef KESTO_KESTO_SHELL_SHARED_STATE_H_
#define KESTO_KESTO_SHELL_SHARED_STATE_H_

#include <array>
#include <cstdint>
#include <string>

#include "index/log_index.h"
#include "logdata/log_file.h"

namespace kesto::shell {

// FormState values of the shell and the log-entry forms.
namespace form_state {
inline constexpr std::int16_t kAdd = 0;
inline constexpr std::int16_t kEdit = 1;
inline constexpr std::int16_t kSave = 2;
inline constexpr std::int16_t kView = 3;
inline constexpr std::int16_t kCancelSave = 4;
inline constexpr std::int16_t kRecovery = 9;
inline constexpr std::int16_t kCommandLineBrowse = 98;
inline constexpr std::int16_t kCancelled = 99;
}  // namespace form_state

inline constexpr int kColourTableEntries = 20;

// The variables the forms of KESTO talk through, owned by the start-up and
// kept for the whole run: the log with its current record and read buffer,
// FormState, the station's call and time-zone offset, and the colour array.
struct SharedState {
  logdata::LogFile log;
  std::int16_t form_state = 0;
  std::string user_call;  // 6 characters, unscrambled
  int time_zone = 0;      // hours to add to local time for UTC
  // Entries 0-17: screen colour elements; 18 form text, 19 form background;
  // -1 means not set. Zero until a stored table is applied.
  std::array<int, kColourTableEntries> colours{};
  // The key buffer, index file name buffer, slot and record number through
  // which keys reach the index engine.
  index::IndexBuffers index;
};

// The one shared state of the program.
SharedState& Shared();
// Closes the log and puts every variable back to its start value (tests).
void ResetShared();

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_SHARED_STATE_H_
