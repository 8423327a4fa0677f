#ifndef KESTO_ENTRY_TESTS_ENTRY_FIXTURE_H_
#define KESTO_ENTRY_TESTS_ENTRY_FIXTURE_H_

// A log as KESTO has it during a run, in a fresh directory of a headless
// session: KESTO.DAT with a control record open as the session's log,
// KESTO.IDX open in slot 0, an empty QSL.IDX.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "kesto/entry/contact_keys.h"
#include "kesto/entry/recshow.h"
#include "kesto/session/session.h"
#include "logdata/control_record.h"
#include "platform/devices/sound.h"
#include "platform/forms/ui.h"
#include "tests/support/headless_kesto.h"

namespace kesto::entry {

using test_support::FocusedName;

class EntryFixture : public ::testing::Test {
 protected:
  explicit EntryFixture(platform::LocalTime now = {1995, 6, 15, 10, 5, 0}) : headless_(now) {}

  void SetUp() override { headless_.OpenNewLog("W1AW", 5); }

  // Appends a contact with its keys, as the add form would; returns its number.
  std::int32_t Seed(const std::string& call, const std::string& name = "",
                    const std::string& qth = "", std::uint8_t del_mark = 0) {
    logdata::LogFile& log = session().log;
    log.current() = logdata::EmptyContact();
    logdata::SetText(log.current(), logdata::field::Call, call);
    logdata::SetText(log.current(), logdata::field::Name, name);
    logdata::SetText(log.current(), logdata::field::Qth, qth);
    logdata::SetText(log.current(), logdata::field::Date, "061495");
    logdata::SetText(log.current(), logdata::field::Time, "1200");
    logdata::SetByte(log.current(), logdata::field::DelMark, del_mark);
    std::int32_t n = log.AppendRecord();
    AddContactKeys(session(), log.current(), n);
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
    for (std::int32_t r = index::IdxFirst(index::kKestoIdxSlot); r != -1;
         r = index::IdxNext(index::kKestoIdxSlot))
      out.push_back(std::string(index::IdxCurrentKey(index::kKestoIdxSlot)) + "=" +
                    std::to_string(r));
    return out;
  }

  static std::uint8_t DelMarkOf(std::int32_t n) {
    return static_cast<std::uint8_t>(StoredRecord(n)[198]);
  }

  session::Session& session() { return headless_.session(); }
  platform::HeadlessTerminal& term() { return headless_.terminal(); }
  test_support::HeadlessKesto headless_;
};

}  // namespace kesto::entry

#endif  // KESTO_ENTRY_TESTS_ENTRY_FIXTURE_H_
