#ifndef KESTO_ENTRY_TESTS_ENTRY_FIXTURE_H_
#define KESTO_ENTRY_TESTS_ENTRY_FIXTURE_H_

// A log as KESTO has it during a run, in a fresh directory of a headless
// session: KESTO.DAT with a control record open as the shared log, KESTO.IDX
// open in slot 0, an empty QSL.IDX.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "index/idx.h"
#include "kesto/entry/contact_keys.h"
#include "kesto/entry/rec_show.h"
#include "kesto/shell/shared_state.h"
#include "logdata/control_record.h"
#include "platform/headless_session.h"
#include "platform/sound.h"
#include "platform/ui.h"

namespace kesto::entry {

class EntryFixture : public ::testing::Test {
 protected:
  explicit EntryFixture(platform::LocalTime now = {1995, 6, 15, 10, 5, 0}) : session_(now) {}

  void SetUp() override {
    shell::ResetShared();
    RecShow::ResetViewTicks();
    platform::ClearToneLog();
    shell::SharedState& s = shell::Shared();
    s.log.Open();
    s.log.current() = logdata::NewControlRecord();
    logdata::StoreSettings(s.log.current(), "W1AW", "5", 0);
    s.log.WriteControlRecord();
    s.user_call = "W1AW  ";
    s.time_zone = 5;
    index::IdxCreate("KESTO.IDX", 1, kLogIndexSlot);
    index::IdxCreate("QSL.IDX", 0, 1);
    index::IdxClose(1);
  }
  void TearDown() override {
    index::IdxClose(kLogIndexSlot);
    shell::ResetShared();
  }

  // Appends a contact with its keys, as the add form would; returns its number.
  std::int32_t Seed(const std::string& call, const std::string& name = "",
                    const std::string& qth = "", std::uint8_t del_mark = 0) {
    logdata::LogFile& log = shell::Shared().log;
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), logdata::field::Call, call);
    logdata::SetText(log.current(), logdata::field::Name, name);
    logdata::SetText(log.current(), logdata::field::Qth, qth);
    logdata::SetText(log.current(), logdata::field::Date, "061495");
    logdata::SetText(log.current(), logdata::field::Time, "1200");
    logdata::SetByte(log.current(), logdata::field::DelMark, del_mark);
    std::int32_t n = log.AppendRecord();
    AddContactKeys(log.current(), n);
    return n;
  }

  // Stored bytes of record n of KESTO.DAT.
  static std::string StoredRecord(std::int32_t n) {
    std::ifstream in("KESTO.DAT", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.size() >= static_cast<std::size_t>(n) * 200 ? all.substr((n - 1) * 200, 200) : "";
  }

  // Every entry of KESTO.IDX as "KEY=record" in key order.
  static std::vector<std::string> LogIndexEntries() {
    std::vector<std::string> out;
    for (std::int32_t r = index::IdxFirst(kLogIndexSlot); r != -1;
         r = index::IdxNext(kLogIndexSlot))
      out.push_back(std::string(index::IdxCurrentKey(kLogIndexSlot)) + "=" + std::to_string(r));
    return out;
  }

  static std::string FocusedName() {
    platform::Form* top = platform::Ui::Get().Top();
    return top && top->focused() ? top->focused()->name() : "";
  }

  static std::uint8_t DelMarkOf(std::int32_t n) {
    return static_cast<std::uint8_t>(StoredRecord(n)[198]);
  }

  platform::HeadlessTerminal& term() { return session_.terminal(); }
  platform::HeadlessSession session_;
};

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_TESTS_ENTRY_FIXTURE_H_
