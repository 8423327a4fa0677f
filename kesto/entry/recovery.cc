/*
 * Finds deleted contacts by call and takes the delete mark off those the operator confirms. When
 * the Ok button gets the focus, the typed text is upper-cased and handed to Search, which walks
 * the log index from that key and reads each record it points to. Each deleted match is shown in a
 * modal RecShow. The session's form_state carries the mode into that form and the answer back out.
 */
#include "kesto/entry/recovery.h"

#include <cctype>
#include <cstdint>

#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/entry/recshow.h"
#include "logdata/text_helpers.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/label.h"

namespace kesto::entry {
namespace {

namespace f = logdata::field;

// Only as many characters as were typed are compared, so "K1A" matches a stored "K1AB".
bool CallStartsWith(const logdata::LogRecord& record, const std::string& prefix) {
  return logdata::RawText(record, f::Call).substr(0, prefix.size()) == prefix;
}

}  // namespace

Recovery::Recovery(session::Session& session) : Form("Recovery"), session_(session) {
  SetCaption("Log record recovery");
  SetGeometry(6, 18, 11, 48);
}

void Recovery::Create() {
  using platform::Bounds;
  CallText = &Add<platform::TextBox>("CallText", Bounds{1, 2, 1, 15});
  CallText->SetMaxLength(13);
  Add<platform::Label>("Label1", Bounds{1, 20, 1, 24}, "Enter callsign of");
  Add<platform::Label>("Label2", Bounds{2, 20, 1, 24}, "log record to be");
  Add<platform::Label>("Label3", Bounds{3, 20, 1, 24}, "recovered (un-deleted).");
  OkButton = &Add<platform::Button>("OkButton", Bounds{6, 4, 1, 10}, "&Ok");
  ExitButton = &Add<platform::Button>("ExitButton", Bounds{6, 22, 1, 10}, "&Exit");
  SetCancelButton(ExitButton);

  CallText->on_lost_focus = [this] {
    if (logdata::TrimBoth(CallText->text()).empty()) Unload();
  };
  // The search hangs on the focus and not on a click, so tabbing from the call box to Ok is enough
  // to start it.
  OkButton->on_got_focus = [this] {
    std::string prefix = logdata::TrimBoth(CallText->text());
    prefix = logdata::UpperCase(prefix);
    CallText->SetText(prefix);
    if (!first_time_) {
      // Back to the call box for the next search; the search still runs.
      first_time_ = true;
      CallText->SetFocus();
    }
    Search(prefix);
  };
  ExitButton->on_click = [this] { Unload(); };
}

void Recovery::Load() {
  first_time_ = false;
  SetBackColour(session_.form_back_colour());
}

void Recovery::Search(const std::string& prefix) {
  logdata::LogFile& log = session_.log;
  // Record 0 is never a contact: it is what the seek yields past the last key.
  std::int32_t n = index::IdxSeek(prefix.c_str(), 0, index::kKestoIdxSlot);
  if (n < 1) {
    platform::MessageBox(prefix + " not found, press any key", platform::kMbOk | platform::kMbAnyKey,
                         "");
    Unload();
    return;
  }
  // A number outside the log (a damaged index) is passed over, never read.
  auto read_matching = [&](std::int32_t r) {
    // Contacts start at record 2, so record 1 is refused as well.
    if (r < 2 || r > log.RecordCount()) return false;
    log.ReadRecord(r);
    return CallStartsWith(log.current(), prefix);
  };
  bool match = read_matching(n);
  // When the first key's record does not match, one more key is tried; -1 means that the index has
  // no further key.
  if (!match) {
    n = index::IdxNext(index::kKestoIdxSlot);
    match = n != -1 && read_matching(n);
  }
  while (match) {
    if (logdata::IsDeleted(log.current())) {
      // RecShow reads this value as its mode when it loads, so it must be set before the form is
      // shown. The form later overwrites it with the answer.
      session_.form_state = session::form_state::kRecovery;
      RecShow form(session_);
      form.ShowModal();
      if (session_.form_state == platform::kAnswerYes) {
        // The mark is set by record number, so it does not depend on what the current record holds
        // after the form has closed.
        session_.logbook.SetDeleteMark(n, logdata::kDelMarkUndeleted);
      }
    }
    n = index::IdxNext(index::kKestoIdxSlot);
    if (n == -1) break;
    // Keys with the same beginning lie together in the index, so a record that does not match ends
    // the walk.
    match = read_matching(n);
  }
  platform::MessageBox("No (more) deleted records found", platform::kMbOk, "Log record recovery");
}

}  // namespace kesto::entry
