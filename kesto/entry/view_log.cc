#include "kesto/entry/view_log.h"

#include <cstdint>
#include <string>

#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto/entry/recshow.h"
#include "platform/forms/dialogs.h"

namespace kesto::entry {
namespace {

namespace f = logdata::field;

}  // namespace

void ViewLog(session::Session& session) {
  logdata::LogFile& log = session.log;
  std::string call = logdata::GetText(log.current(), f::Call);
  // The whole call, or maintenance's key of a long one.
  std::int32_t n = -1;
  for (const std::string& key : index::CallLookupKeys(call)) {
    n = index::IdxFind(key.c_str(), index::kKestoIdxSlot);
    if (n != -1) break;
  }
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
    n = index::IdxNext(index::kKestoIdxSlot);
    match = read_matching(n);
  }
  session.form_state = session::form_state::kView;
  for (;;) {
    if (!match) {
      platform::MessageBox("End of log entries", platform::kMbOk, "View log");
      return;
    }
    RecShow form(session);
    form.ShowModal();
    if (session.form_state == session::form_state::kCancelled) return;
    n = index::IdxNext(index::kKestoIdxSlot);
    if (n < 1) return;
    match = read_matching(n);
  }
}

}  // namespace kesto::entry
