#ifndef KESTO_LOGBOOK_TESTS_LOGBOOK_FIXTURE_H_
#define KESTO_LOGBOOK_TESTS_LOGBOOK_FIXTURE_H_

// A log directory as setup leaves it, and what a test compares of one: the
// records, the entries of both indexes, the counters.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "index/check.h"
#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "logbook/logbook.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/record_codec.h"
#include "tests/support/temp_dir.h"

namespace kesto::logbook::testing {

namespace f = logdata::field;

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// What a log holds, to compare two logs by.
struct LogState {
  std::string records;   // KESTO.DAT's bytes
  Entries keys;          // KESTO.IDX, sorted
  Entries requests;      // QSL.IDX, sorted
  std::string counters;  // KESTO.QSL's bytes
  bool operator==(const LogState&) const = default;
};

// Each part compared on its own, so that a failure names the file.
#define EXPECT_SAME_LOG(actual, expected)                 \
  do {                                                    \
    const LogState a_ = (actual), e_ = (expected);        \
    EXPECT_TRUE(a_.records == e_.records) << "KESTO.DAT"; \
    EXPECT_EQ(a_.keys, e_.keys) << "KESTO.IDX";           \
    EXPECT_EQ(a_.requests, e_.requests) << "QSL.IDX";     \
    EXPECT_TRUE(a_.counters == e_.counters) << "KESTO.QSL"; \
  } while (false)

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entries of index `name`, read in slot 3 (the logbook being closed or
// not: the file holds every change).
inline Entries IndexEntries(const std::string& name, int duplicates) {
  Entries entries;
  index::IdxOpen(name.c_str(), duplicates, index::kScratchIdxSlot);
  for (std::int32_t n = index::IdxFirst(index::kScratchIdxSlot); n != -1;
       n = index::IdxNext(index::kScratchIdxSlot))
    entries.emplace_back(index::IdxCurrentKey(index::kScratchIdxSlot), n);
  index::IdxClose(index::kScratchIdxSlot);
  std::sort(entries.begin(), entries.end());
  return entries;
}

inline LogState StateOfLog() {
  return {ReadBytes("KESTO.DAT"), IndexEntries("KESTO.IDX", 1), IndexEntries("QSL.IDX", 0),
          ReadBytes("KESTO.QSL")};
}

// The keys a maintenance run gives the contacts of KESTO.DAT (without its
// end markers), sorted.
inline Entries RebuildKeys() {
  Entries keys;
  logdata::LogFile log(logdata::kLogFileName);
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    const index::LogKeys k = index::MaintenanceKeys(log.ReadStored(n));
    keys.emplace_back(k.call, n);
    if (k.name) keys.emplace_back(*k.name, n);
    if (k.qth) keys.emplace_back(*k.qth, n);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// A contact in memory form.
inline logdata::LogRecord Contact(const std::string& call, const std::string& name = "",
                                  const std::string& qth = "", std::uint8_t qsl = 0,
                                  const std::string& freq = "14070.00") {
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, f::Call, call);
  logdata::SetText(r, f::Name, name);
  logdata::SetText(r, f::Qth, qth);
  logdata::SetText(r, f::Freq, freq);
  logdata::SetText(r, f::Date, "010296");
  logdata::SetText(r, f::Time, "1200");
  logdata::SetInt(r, f::Mode, 2);
  logdata::SetByte(r, f::QSL, qsl);
  return r;
}

// A control record, an empty KESTO.IDX and QSL.IDX: the current directory
// as setup leaves it.
inline void MakeEmptyLog() {
  logdata::LogFile log(logdata::kLogFileName);
  log.current() = logdata::NewControlRecord();
  logdata::StoreSettings(log.current(), "W1AW", "5", 0);
  log.WriteControlRecord();
  log.Close();
  index::IdxCreate("KESTO.IDX", 1, index::kKestoIdxSlot);
  index::IdxClose(index::kKestoIdxSlot);
  index::IdxCreate("QSL.IDX", 0, index::kQslIdxSlot);
  index::IdxClose(index::kQslIdxSlot);
}

// Contacts with requests open, awaited and neither, on several bands.
inline std::vector<logdata::LogRecord> SomeContacts(const std::string& prefix, int n) {
  std::vector<logdata::LogRecord> contacts;
  const std::uint8_t bits[] = {logdata::kQslHeWants, logdata::kQslYouWant, 0,
                               logdata::kQslYouWant | logdata::kQslReceived};
  const char* freqs[] = {"14070.00", "7030.00", "3550.50", "50100.00"};
  for (int i = 0; i < n; ++i)
    contacts.push_back(Contact(prefix + std::to_string(i), "Name" + std::to_string(i % 3),
                               "Town" + std::to_string(i % 2), bits[i % 4], freqs[i % 4]));
  return contacts;
}

class LogbookTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    MakeEmptyLog();
  }
  void TearDown() override {
    book_.Close();
    TempDirTest::TearDown();
  }
  Logbook& OpenBook() {
    EXPECT_TRUE(book_.OpenFiles().ok());
    return book_;
  }

  Logbook book_;
};

}  // namespace kesto::logbook::testing

#endif  // KESTO_LOGBOOK_TESTS_LOGBOOK_FIXTURE_H_
