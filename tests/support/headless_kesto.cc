/*
 * Gives a scenario a known start and end, and can put a fresh log with its indexes on disk for it.
 * The constructor and the destructor both reset the process-wide state, and OpenNewLog fills
 * session_ step by step, opening the logbook last because the files must exist by then.
 */
#include "tests/support/headless_kesto.h"

#include <string>

#include "index/idx.h"
#include "index/index_format.h"
#include "index/log_index.h"
#include "logdata/control_record.h"
#include "platform/devices/callbook.h"
#include "platform/terminal/colours.h"
#include "platform/forms/form.h"
#include "platform/devices/rig.h"
#include "platform/devices/sound.h"
#include "platform/forms/ui.h"

namespace kesto::test_support {

std::string TopName() {
  platform::Form* top = platform::Ui::Get().Top();
  return top ? top->name() : "";
}

std::string FocusedName() {
  platform::Form* top = platform::Ui::Get().Top();
  return top && top->focused() ? top->focused()->name() : "";
}

void ResetProcessState() {
  for (int slot = 0; slot < index::kSlots; ++slot) index::IdxClose(slot);
  platform::ResetElementColours();
  platform::ClearToneLog();
}

HeadlessKesto::HeadlessKesto(platform::LocalTime start) : headless_(start) { ResetProcessState(); }

// The body runs before the members are destroyed, so the files are closed while headless_ and its
// temporary directory still exist.
HeadlessKesto::~HeadlessKesto() {
  session_.logbook.Close();
  ResetProcessState();
  session_.log.Close();
}

void HeadlessKesto::OpenNewLog(std::string_view call, int time_zone) {
  logdata::LogFile& log = session_.log;
  log.Open(logdata::kLogFileName);
  log.current() = logdata::NewControlRecord();
  logdata::StoreSettings(log.current(), call, std::to_string(time_zone), 0);
  log.WriteControlRecord();
  std::string padded(call);
  // Exactly six characters: "W1AW" gains two blanks and a longer call is cut, while the control
  // record is given the call as passed.
  padded.resize(6, ' ');
  session_.user_call = padded;
  session_.time_zone = time_zone;
  time_zone_.SetHoursToUtc(time_zone);
  index::IdxCreate("KESTO.IDX", 1, index::kKestoIdxSlot);
  index::IdxClose(index::kKestoIdxSlot);
  index::IdxCreate("QSL.IDX", 0, index::kQslIdxSlot);
  index::IdxClose(index::kQslIdxSlot);
  session_.logbook.OpenFiles();
}

}  // namespace kesto::test_support
