#ifndef KESTO_MAINT_TESTS_MAINT_FIXTURE_H_
#define KESTO_MAINT_TESTS_MAINT_FIXTURE_H_

// A log directory for the maintenance run: KESTO.DAT written contact by
// contact, KESTO.IDX with the add form's keys, QSL.IDX and KESTO.QSL, and a
// small DXCC.DAT, in a fresh temporary directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto/maint/maint_run.h"
#include "logdata/control_record.h"
#include "logdata/log_companion.h"
#include "logdata/log_record.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"

namespace kesto::maint::testing {

namespace field = logdata::field;

// Tests set fields with designated initialisers, which must follow the order of declaration, so
// the members can't be reordered freely. What a test leaves out gets an ordinary undeleted
// contact's value.
struct Contact {
  std::string call;
  std::string date = "061495";
  std::string time = "1200";
  std::string name = "";
  std::string qth = "";
  std::uint8_t qsl = 0;
  std::uint8_t del_mark = 0;
  std::string freq = "14070";
};

// Progress lines as the form would show them, kept for assertions.
class RecordedProgress : public MaintProgress {
 public:
  void Show(int line, std::string_view text) override {
    shown.push_back(std::to_string(line) + ":" + std::string(text));
  }
  // Recorded as the line number and a bare colon, the same as showing an empty text.
  void Clear(int line) override { shown.push_back(std::to_string(line) + ":"); }
  std::vector<std::string> shown;
};

// A file that cannot be opened reads as an empty string, so a comparison alone does not tell
// missing from empty.
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The calls of the new log in record order (record 2 on).
inline std::vector<std::string> LogCalls() {
  std::string all = ReadFile("KESTO.DAT");
  std::vector<std::string> calls;
  // Starts past the control record and drops a tail shorter than one record.
  for (size_t off = 200; off + 200 <= all.size(); off += 200) {
    logdata::LogRecord r;
    std::copy(all.begin() + off, all.begin() + off + 200, r.begin());
    calls.push_back(logdata::GetText(r, field::Call));
  }
  return calls;
}

inline const char* const kLogFiles[] = {"KESTO.DAT", "KESTO.IDX", "QSL.IDX", "KESTO.QSL"};

class MaintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto-maint-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern names the directory
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    // Fiji and Yemen carry a star and date bounds, so the qualifiers get stripped on the way into
    // the prefix list.
    WriteFile("DXCC.DAT",
              "Fiji\r\n3D2*\r\n99\r\nGermany\r\nDL\r\nDA\r\n99\r\nHawaii\r\nKH6\r\n99\r\n"
              "Yemen\r\nY2>850101<901002\r\n7O\r\n99\r\n999\r\n");
    WriteLog({});
  }
  void TearDown() override {
    // Index slots outlive a test object, so one left open by a failed test must not reach the
    // next.
    index::IdxAbandonAll();
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Fields are set in the memory form and packed last, which gives the bytes as KESTO.DAT holds
  // them.
  static logdata::LogRecord Stored(const Contact& c) {
    logdata::LogRecord m = logdata::EmptyContact();
    logdata::SetText(m, field::Call, c.call);
    logdata::SetText(m, field::Date, c.date);
    logdata::SetText(m, field::Time, c.time);
    logdata::SetText(m, field::Name, c.name);
    logdata::SetText(m, field::Qth, c.qth);
    logdata::SetText(m, field::Freq, c.freq);
    logdata::SetByte(m, field::QSL, c.qsl);
    logdata::SetByte(m, field::DelMark, c.del_mark);
    return logdata::PackRecord(m);
  }

  // KESTO.DAT of a control record and `contacts` (stored records given raw
  // are appended after them), KESTO.IDX with the add form's keys, an empty
  // QSL.IDX and some old counters in KESTO.QSL.
  static void WriteLog(const std::vector<Contact>& contacts,
                       const std::vector<logdata::LogRecord>& raw = {}) {
    logdata::LogRecord control = logdata::NewControlRecord();
    logdata::StoreSettings(control, "W1AW", "5", 0);
    std::string bytes(control.begin(), control.end());
    index::IdxCreate("KESTO.IDX", 1, index::kKestoIdxSlot);
    index::IndexBuffers b;
    b.slot = index::kKestoIdxSlot;
    // The control record is number 1, so the first contact gets 2.
    std::int32_t n = 1;
    auto append = [&](const logdata::LogRecord& stored) {
      bytes.append(stored.begin(), stored.end());
      ++n;
      index::AddLogKeys(b, index::AddFormKeys(logdata::UnpackRecord(stored).memory), n);
    };
    for (const Contact& c : contacts) append(Stored(c));
    for (const logdata::LogRecord& r : raw) append(r);
    index::IdxClose(index::kKestoIdxSlot);
    WriteFile("KESTO.DAT", bytes);
    index::IdxCreate("QSL.IDX", 0, 1);
    index::IdxClose(1);
    // Bytes of 7 read back as counters of 1799 (0x0707), so a run that failed to rebuild the
    // statistics would show.
    WriteFile("KESTO.QSL", std::string(512, '\x07'));
  }

  // `count` contacts in no order of date and time, every ninth marked
  // deleted, with all kinds of QSL bits.
  static std::vector<Contact> MixedContacts(int count) {
    std::vector<Contact> contacts;
    for (int i = 0; i < count; ++i) {
      contacts.push_back({.call = "SM" + std::to_string((i * 31) % 997),
                          .date = i % 2 ? "061599" : "010101",
                          .time = std::to_string(1000 + (i * 13) % 900),
                          .name = "Anna",
                          .qth = "Uppsala",
                          .qsl = static_cast<std::uint8_t>(i % 16),
                          .del_mark = static_cast<std::uint8_t>(i % 9 == 0 ? 255 : 0)});
    }
    return contacts;
  }

  static std::map<std::string, std::string> LogFileBytes() {
    std::map<std::string, std::string> out;
    for (const char* name : kLogFiles) out[name] = ReadFile(name);
    if (std::filesystem::exists("KESTO.ADX")) out["KESTO.ADX"] = ReadFile("KESTO.ADX");
    return out;
  }

  // KESTO.ADX with one field NOTE holding each live or deleted contact's call
  // (and, for every third, a second field), stamped as the log stores them.
  static void WriteCompanionOfCalls() {
    const std::string log = ReadFile("KESTO.DAT");
    std::string image = logdata::CompanionHeader();
    for (std::size_t n = 2; n * 200 <= log.size(); ++n) {
      logdata::LogRecord r;
      std::copy(log.begin() + static_cast<long>((n - 1) * 200),
                log.begin() + static_cast<long>(n * 200), r.begin());
      std::string_view raw = logdata::RawText(r, field::Call);
      const std::string call = logdata::TrimBoth(raw.substr(0, raw.find('\0')));
      logdata::CompanionFields fields = {{"NOTE", call}};
      if (n % 3 == 0) fields.push_back({"GRIDSQUARE", "JO62"});
      logdata::AppendCompanionEntry(image, static_cast<std::int32_t>(n), logdata::StampOf(r),
                                    fields);
    }
    WriteFile("KESTO.ADX", image);
  }

  MaintOutcome RunWith(MaintSettings settings = {}) {
    progress_.shown.clear();
    return RunMaintenance(progress_, settings);
  }

  static std::vector<std::string> Calls() { return LogCalls(); }

  // Every entry of an index file as "KEY=record", in key order.
  static std::vector<std::string> Entries(const char* name, int duplicates) {
    // Slot 4 stays clear of those WriteLog uses.
    index::IdxOpen(name, duplicates, 4);
    std::vector<std::string> out;
    for (std::int32_t r = index::IdxFirst(4); r != -1; r = index::IdxNext(4)) {
      out.push_back(std::string(index::IdxCurrentKey(4)) + "=" + std::to_string(r));
    }
    index::IdxClose(4);
    return out;
  }

  static std::array<std::int16_t, 256> Counters() {
    std::string bytes = ReadFile("KESTO.QSL");
    std::array<std::int16_t, 256> out{};
    // Low byte first: 2C 01 is 300. The casts to unsigned keep a byte above 7F from spreading its
    // sign, and counters past the end of a short file stay 0.
    for (size_t i = 0; i < out.size() && 2 * i + 1 < bytes.size(); ++i) {
      out[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    }
    return out;
  }

  // A stand-in for KLAVEN: a script with `body`.
  std::string FakeKlaven(const std::string& body) {
    std::string path = (dir_ / "fake-klaven").string();
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    // The script is started as a program and needs the execute permission.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
  RecordedProgress progress_;
};

}  // namespace kesto::maint::testing

#endif  // KESTO_MAINT_TESTS_MAINT_FIXTURE_H_
