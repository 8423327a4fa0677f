#ifndef KESTO_KESTO_BROWSE_TESTS_BROWSE_FIXTURE_H_
#define KESTO_KESTO_BROWSE_TESTS_BROWSE_FIXTURE_H_

// A small log and its index made through the project's own record and index
// code, in the headless session's directory, with KESTO.DAT open in the
// session and KESTO.IDX open in slot 0.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto/browse/browse_layout.h"
#include "kesto/browse/record_edit.h"
#include "kesto/session/session.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/log_record.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"
#include "tests/support/headless_kesto.h"

namespace kesto::browse::testing {

namespace key = platform::key;

struct Contact {
  std::string call;
  std::string name{};
  std::string qth{};
  std::string date = "011596";  // mmddyy
  std::string time = "1200";
  std::string freq = "14070.00";
  std::int16_t mode = 2;  // CW
  std::string cmnt{};
  std::uint8_t qsl = 0;
  std::uint8_t del_mark = 0;
};

// How the index is made: as the add form leaves it (no end markers), or as
// the maintenance run leaves it (its keys and both markers).
enum class IndexKind { kAddForm, kMaintenance };

// Screen cell of list row `row` (its first column).
inline constexpr int kListScreenRow = kFormTop + 1 + kListBounds.row;
inline constexpr int kListScreenColumn = kFormLeft + 1 + kListBounds.column;
inline constexpr int kPageRows = kListBounds.height;

class BrowseTest : public ::testing::Test {
 protected:
  // Writes KESTO.DAT (control record, then the contacts as records 2, 3, ...)
  // and KESTO.IDX with each contact's keys in record order.
  void MakeLog(const std::vector<Contact>& contacts, IndexKind kind = IndexKind::kAddForm) {
    contacts_ = contacts;
    logdata::LogFile& log = session().log;
    log.Open(logdata::kLogFileName);
    logdata::LogRecord control = logdata::NewControlRecord();
    logdata::StoreSettings(control, "W1AW", "5", 0);
    log.current() = control;
    log.WriteControlRecord();
    index::IdxCreate("KESTO.IDX", 1, 0);
    index::IndexBuffers b;
    b.slot = 0;
    for (const Contact& c : contacts) {
      logdata::LogRecord& r = log.current();
      r = logdata::EmptyContact();
      using namespace logdata::field;
      logdata::SetText(r, Call, c.call);
      logdata::SetText(r, Name, c.name);
      logdata::SetText(r, Qth, c.qth);
      logdata::SetText(r, Date, c.date);
      logdata::SetText(r, Time, c.time);
      logdata::SetText(r, Freq, c.freq);
      logdata::SetText(r, Cmnt, c.cmnt);
      logdata::SetInt(r, Mode, c.mode);
      logdata::SetByte(r, QSL, c.qsl);
      logdata::SetByte(r, DelMark, c.del_mark);
      std::int32_t n = log.AppendRecord();
      index::LogKeys keys;
      if (kind == IndexKind::kAddForm) {
        keys = index::AddFormKeys(r);
      } else {
        log.ReadRecord(n);
        keys = index::MaintenanceKeys(log.read_buffer());
      }
      index::AddLogKeys(b, keys, n);
    }
    if (kind == IndexKind::kMaintenance) index::AddEndMarkers(b);
    // The empty index of outstanding QSL requests that setup leaves.
    index::IdxCreate("QSL.IDX", 0, 1);
    index::IdxClose(1);
    // The files open as KESTO's start-up leaves them: through the logbook.
    index::IdxClose(0);
    session().logbook.CloseFiles();
    session().logbook.OpenFiles();
    session().log.current() = logdata::EmptyContact();
  }

  // Calls c0, c1, ... as "K" + a three-digit number: n contacts in call order.
  static std::vector<Contact> NumberedCalls(int n, const std::string& prefix = "K") {
    std::vector<Contact> v;
    for (int i = 0; i < n; ++i) {
      char call[16];
      std::snprintf(call, sizeof call, "%s%03d", prefix.c_str(), i);
      v.push_back({call});
    }
    return v;
  }

  // The call of contact record `record`.
  std::string CallOf(std::int32_t record) const {
    if (record < 2 || record - 2 >= static_cast<std::int32_t>(contacts_.size())) return "?";
    return contacts_[record - 2].call;
  }

  session::Session& session() { return headless_.session(); }
  platform::HeadlessTerminal& term() { return headless_.terminal(); }

  // The tones since the fixture started, as text ("800/2 660/2").
  static std::string Tones() {
    std::string s;
    for (const platform::Tone& t : platform::ToneLog()) {
      if (!s.empty()) s += ' ';
      s += std::to_string(t.frequency_hz) + "/" + std::to_string(t.ticks);
    }
    return s;
  }

  // The screen row of the title bar, as text.
  std::string TitleRow() { return term().Row(kFormTop); }

  test_support::HeadlessKesto headless_;
  std::vector<Contact> contacts_;
};

}  // namespace kesto::browse::testing

#endif  // KESTO_KESTO_BROWSE_TESTS_BROWSE_FIXTURE_H_
