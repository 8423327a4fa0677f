#ifndef KESTO_KESTO_SESSION_SESSION_H_
#define KESTO_KESTO_SESSION_SESSION_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "index/log_index.h"
#include "kesto/session/form_state.h"
#include "logbook/logbook.h"
#include "logdata/log_file.h"
#include "platform/devices/callbook.h"
#include "platform/devices/clock.h"
#include "platform/devices/rig.h"

namespace kesto::session {

inline constexpr int kColourTableEntries = 20;
// Entries 0-17 of the colour table are the screen colour elements of the
// same number; the last two are the forms' own colours.
inline constexpr int kFormTextColour = 18;
inline constexpr int kFormBackColour = 19;
using ColourTable = std::array<int, kColourTableEntries>;

// The radio's state as a digital-mode program (WSJT-X) last reported it.
struct ReportedRadio {
  std::int64_t dial_hz = 0;
  std::string mode;     // the program's name for it: "FT8", "FT4", "JS8", ...
  std::string program;  // the sender's id, "WSJT-X"
};

// What the forms of one KESTO run share: the logbook (the log's files, and
// every write of a contact), the log with its current record and read
// buffer, FormState, the station's call and time-zone offset, the colour
// table, the index key buffers, and the rig, call book and clock. RunKesto owns it for the run (a test owns
// its own) and passes it to every form; nothing fetches it from a global.
struct Session {
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The key buffers set to KESTO.IDX's slot, for an operation on the log
  // index.
  index::IndexBuffers& LogIndex();

  int form_text_colour() const { return colours[kFormTextColour]; }
  int form_back_colour() const { return colours[kFormBackColour]; }

  // Declared first: `log` refers into it.
  logbook::Logbook logbook;
  logdata::LogFile& log = logbook.log();
  std::int16_t form_state = form_state::kAdd;
  std::string user_call;  // 6 characters, unscrambled
  int time_zone = 0;      // hours to add to local time for UTC
  // -1 means not set; zero until a stored table is applied.
  ColourTable colours{};
  // The key buffer, index file name buffer, slot and record number through
  // which keys reach the index engine.
  index::IndexBuffers index;
  // The contact form's view-timer ticks, counted over the whole run.
  int view_ticks = 0;
  // The mode code of the last digital contact added in this run: what the
  // radio's data sub-modes (PKTUSB, ...) are taken to be.
  std::optional<std::int16_t> last_digital_mode;
  // The mode code of the last contact added in this run: what the next one is
  // proposed with.
  std::optional<std::int16_t> last_added_mode;
  // The add form has said once that the configured rig does not answer.
  bool rig_silence_noted = false;
  // The dial frequency and mode of WSJT-X (its Status message): what the add
  // form proposes when no rig is configured. Unset until one arrives.
  std::optional<ReportedRadio> reported_radio;

  // One line of news for the status row (a contact logged from WSJT-X, a
  // listener that could not start): kept in `status_notice` and shown at
  // once by `status_row`, which the form on top that has such a row sets
  // while it is open (and puts back as it was when it closes).
  void Notify(std::string text);
  std::string status_notice;
  std::function<void(const std::string&)> status_row;
  // What a call means for the station (country, heading, worked before) for
  // a frequency box's text, shown as the add form leaves its call box; set
  // by the main menu, which owns the tables behind it. Empty: no note.
  std::function<std::string(std::string_view call, std::string_view freq)> call_note;
  // A call the next add form starts with (a cluster spot); taken by it.
  std::string proposed_call;

  // The rig, the call book and the clock the forms use, passed to them with
  // the session like the log: a null one is the process's own (the daemon
  // configured, the resident service, the system clock); a test puts its
  // fakes here.
  platform::Rig* rig = nullptr;
  platform::CallBook* call_book = nullptr;
  const platform::Clock* clock = nullptr;
  platform::Rig& Rig() const { return rig ? *rig : platform::GetRig(); }
  platform::CallBook& CallBook() const { return call_book ? *call_book : platform::GetCallBook(); }
  const platform::Clock& Clock() const { return clock ? *clock : platform::GetClock(); }
};

}  // namespace kesto::session

#endif  // KESTO_KESTO_SESSION_SESSION_H_
