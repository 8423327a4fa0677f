#include "kesto/entry/view_log.h"

#include <cstdint>
#include <string>

#include "index/idx.h"
#include "kesto/entry/contact_keys.h"
#include "kesto/entry/rec_show.h"
#include "kesto/shell/shared_state.h"
#include "platform/dialogs.h"

namespace kesto::entry {
namespace {

namespace f = logdata::field;

}  // namespace

void ViewLog() {
  shell::SharedState& s = shell::Shared();
  logdata::LogFile& log = s.log;
  std::string call = logdata::GetText(log.current(), f::Call);
  std::int32_t n = index::IdxFind(call.c_str(), kLogIndexSlot);
  if (n == -1) {
    platform::MessageBox("Call sign not found", platform::kMbOk, "View log records");
    return;
  }
  // A number outside the log (a damaged index) reads as no contact of this
  // call, so the view ends instead of reading past the file.
  auto read_matching = [&](std::int32_t r) {
    if (r < 2 || r > log.RecordCount()) return false;
    log.ReadRecord(r);
    return logdata::RawText(log.current(), f::Call).substr(0, call.size()) == call;
  };
  bool match = read_matching(n);
  if (!match) {
    n = index::IdxNext(kLogIndexSlot);
    match = read_matching(n);
  }
  s.form_state = shell::form_state::kView;
  for (;;) {
    if (!match) {
      platform::MessageBox("End of log entries", platform::kMbOk, "View log");
      return;
    }
    RecShow form;
    form.ShowModal();
    if (s.form_state == shell::form_state::kCancelled) return;
    n = index::IdxNext(kLogIndexSlot);
    if (n < 1) return;
    match = read_matching(n);
  }
}

}  // namespace kesto::entry
