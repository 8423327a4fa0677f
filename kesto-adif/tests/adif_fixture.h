#ifndef KESTO_KESTO_ADIF_TESTS_ADIF_FIXTURE_H_
#define KESTO_KESTO_ADIF_TESTS_ADIF_FIXTURE_H_

// A log in a fresh temporary directory, the export and import run in
// process, and readers for what they leave in the files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto-adif/log_export.h"
#include "kesto-adif/log_import.h"
#include "logbook/qsl_delta.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/control_record.h"
#include "logdata/log_companion.h"
#include "logdata/log_record.h"
#include "logdata/log_replacement.h"
#include "logdata/log_writer.h"
#include "logdata/mode_codes.h"
#include "logdata/record_codec.h"
#include "logdata/tests/temp_dir.h"
#include "tests/support/fault_runs.h"

namespace kesto::adif::testing {

namespace f = logdata::field;

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A contact in memory form.
struct ContactSpec {
  std::string call = "W1AW";
  std::string date = "122495";
  std::string time = "1830";
  std::string freq = "14070.00";
  std::int16_t mode = 2;
  std::string name = "";
  std::string qth = "";
  std::string cmnt = "";
  std::string selcal = "";
  std::int16_t sent = 0, rcvd = 0;
  std::uint8_t qsl = 0;
  std::uint8_t del_mark = 0;
};

inline logdata::LogRecord Contact(const ContactSpec& s) {
  logdata::LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, f::Call, s.call);
  logdata::SetText(r, f::Date, s.date);
  logdata::SetText(r, f::Time, s.time);
  logdata::SetText(r, f::Freq, s.freq);
  logdata::SetText(r, f::Name, s.name);
  logdata::SetText(r, f::Qth, s.qth);
  logdata::SetText(r, f::Cmnt, s.cmnt);
  logdata::SetText(r, f::SelCal, s.selcal);
  logdata::SetInt(r, f::Mode, s.mode);
  logdata::SetInt(r, f::SntRST, s.sent);
  logdata::SetInt(r, f::RcvRST, s.rcvd);
  logdata::SetByte(r, f::QSL, s.qsl);
  logdata::SetByte(r, f::DelMark, s.del_mark);
  return r;
}

// A log's worth of contacts: every mode code, every QSL bit combination,
// fields full and empty, dates of both centuries, and what other writers
// leave in a log; the last one is deleted.
inline std::vector<logdata::LogRecord> EveryKindOfContact() {
  std::vector<logdata::LogRecord> out;
  const std::int16_t codes[] = {logdata::kNoMode, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                12, 13, 14, 15, 16, 17, 18, 19, 20, 30, 31, 32, 33, 34, 35, 36,
                                37, 40, 41, 42, 43, 44, 45, 46, 47, 99};
  const char* dates[] = {"123199", "010100", "022924", "010180", "123179", "070426"};
  int i = 0;
  for (std::int16_t code : codes) {
    ContactSpec s;
    s.call = "K" + std::to_string(i) + "ABC";
    s.mode = code;
    s.date = dates[i % 6];
    s.time = i % 2 ? "0001" : "2359";
    s.freq = i % 3 ? "14070.00" : "3573.5";
    s.name = "Ann";
    s.qth = "Boston, Ma";
    s.qsl = static_cast<std::uint8_t>(i % 16);
    s.selcal = (code == 6 || code == 7) ? "ABCD" : "";
    s.sent = static_cast<std::int16_t>(i % 4 == 0 ? 0 : 599);
    s.rcvd = static_cast<std::int16_t>(i % 5 == 0 ? -10 : 579);
    out.push_back(Contact(s));
    ++i;
  }
  for (int bits = 0; bits < 16; ++bits) {
    ContactSpec s;
    s.call = "G" + std::to_string(bits) + "QSL";
    s.qsl = static_cast<std::uint8_t>(bits);
    out.push_back(Contact(s));
  }
  // Fields full to their width, and empty.
  out.push_back(Contact({.call = "VP2E/W1ABC/PP",
                         .freq = "1296100.00",
                         .name = "Maximilian",
                         .qth = "Llanfairpwllgwyngyllgogerychwyrndrobwllll",
                         .cmnt = std::string(101, 'x'),
                         .selcal = "ABCDE"}));
  out.push_back(Contact({.call = "W9E", .time = "", .freq = "", .mode = logdata::kNoMode}));
  // What other writers leave in a log: a frequency read as tens of Hz, text
  // that is not a number, a date that is none, a time of 2400, a lower-case
  // call, letters of code page 437, a name NAMECAS2 would change, an undeleted
  // mark, a comment with a "%".
  out.push_back(Contact({.call = "OH2XX", .freq = "7030"}));
  out.push_back(Contact({.call = "OH3XX", .freq = "abc"}));
  out.push_back(Contact({.call = "OH4XX", .date = "133199"}));
  out.push_back(Contact({.call = "OH5XX", .date = ""}));
  out.push_back(Contact({.call = "OH6XX", .time = "2400"}));
  out.push_back(Contact({.call = "oh7xx", .freq = "014.070"}));
  out.push_back(Contact({.call = "DL8XX",
                         .name = "J\x81rgen",
                         .qth = "M\x81nchen",
                         .cmnt = "Gr\x81\xE1" "e, 100% QRV \xAB"}));
  out.push_back(Contact({.call = "EI9XX", .name = "McDonald", .qth = "ST. LOUIS"}));
  out.push_back(Contact({.call = "F1UND", .del_mark = 32}));
  out.push_back(Contact({.call = "F2DEL", .del_mark = 255}));  // left out
  return out;
}

class AdifTest : public ::testing::Test {
 protected:
  // A log of `contacts` (memory form, packed as the add form packs them) in
  // directory `dir` (made when missing), with empty indexes and statistics:
  // the files vandrell leaves, plus the contacts.
  static void MakeLog(const std::filesystem::path& dir,
                      const std::vector<logdata::LogRecord>& contacts,
                      std::string_view call = "DL1ABC") {
    std::filesystem::create_directories(dir);
    logdata::LogRecord control = logdata::NewControlRecord();
    logdata::StoreSettings(control, call, "-1", 0);
    logdata::LogWriter writer((dir / "KESTO.DAT").string());
    writer.WriteRaw(control);
    for (const logdata::LogRecord& c : contacts) writer.WriteContact(c);
    writer.Finish();
    index::IdxCreate((dir / "KESTO.IDX").c_str(), 1, 0);
    index::IdxClose(0);
    index::IdxCreate((dir / "QSL.IDX").c_str(), 0, 1);
    index::IdxClose(1);
    WriteFile(dir / "KESTO.QSL", std::string(logbook::kQslStatsRecordLength, '\0'));
    AddAsTheAddForm(dir, contacts, 2);
  }

  // Runs `body` with `dir` as the current directory.
  template <typename Body>
  static auto In(const std::filesystem::path& dir, Body body) {
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    auto result = body();
    std::filesystem::current_path(old);
    return result;
  }

  // The keys and QSL statistics of `contacts` (memory form), numbered from
  // `first`, added the add form's way: one contact after the other.
  static void AddAsTheAddForm(const std::filesystem::path& dir,
                              const std::vector<logdata::LogRecord>& contacts, std::int32_t first) {
    In(dir, [&] {
      index::IndexBuffers keys;
      index::OpenKestoIdx(keys);
      for (std::size_t i = 0; i < contacts.size(); ++i) {
        const std::int32_t n = first + static_cast<std::int32_t>(i);
        index::AddLogKeys(keys, index::AddFormKeys(contacts[i]), n);
        const std::uint8_t bits = logdata::GetByte(contacts[i], f::QSL);
        logbook::QslDelta(contacts[i], n, 0, bits, /*new_contact=*/true);
      }
      index::CloseIndex(keys);
      return 0;
    });
  }

  static std::string Export(const std::filesystem::path& dir, ExportCounts* counts = nullptr) {
    return In(dir, [&] {
      std::string error;
      ExportCounts c = ExportLogToFile("out.adi", error);
      EXPECT_EQ(error, "");
      if (counts) *counts = c;
      std::string text = ReadFile("out.adi");
      std::filesystem::remove("out.adi");
      return text;
    });
  }

  static ImportSummary Import(const std::filesystem::path& dir, std::string_view adi,
                              bool dry_run = false, bool strict = false) {
    return In(dir, [&] {
      ImportOptions options;
      options.dry_run = dry_run;
      options.strict = strict;
      options.file_name = "in.adi";
      return ImportLog(adi, options);
    });
  }

  // Runs `body` (true when it succeeded) in a child process in `dir`, killed
  // `kill_after_us` after it started (never when negative) or at replacement
  // step `stop_at_step`. True when it ran to its end.
  template <typename Body>
  static bool RunInChild(const std::filesystem::path& dir, Body body, long kill_after_us,
                         int stop_at_step = -1) {
    return test_support::RunInKilledChild(body, kill_after_us, stop_at_step, dir.string());
  }

  // The records of an export, header cut off, one string a record.
  static std::vector<std::string> Records(const std::string& adi) {
    std::vector<std::string> out;
    std::size_t at = adi.find("<EOH>\r\n");
    if (at == std::string::npos) return out;
    at += 7;
    for (std::size_t end; (end = adi.find("<EOR>\r\n", at)) != std::string::npos; at = end + 7)
      out.push_back(adi.substr(at, end + 7 - at));
    return out;
  }

  // The stored contacts (records 2 on) of KESTO.DAT in `dir`.
  static std::vector<std::string> StoredContacts(const std::filesystem::path& dir) {
    const std::string bytes = ReadFile(dir / "KESTO.DAT");
    std::vector<std::string> out;
    for (std::size_t at = logdata::kRecordLength; at + logdata::kRecordLength <= bytes.size();
         at += logdata::kRecordLength)
      out.push_back(bytes.substr(at, logdata::kRecordLength));
    return out;
  }

  // Every entry of an index file in key order: key and record number.
  static std::vector<std::pair<std::string, std::int32_t>> IndexEntries(
      const std::filesystem::path& file, bool duplicates) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    index::IdxOpen(file.c_str(), duplicates ? 1 : 0, 4);
    for (std::int32_t n = index::IdxFirst(4); n != -1; n = index::IdxNext(4))
      out.emplace_back(index::IdxCurrentKey(4), n);
    index::IdxClose(4);
    return out;
  }

  static logbook::QslCounters Counters(const std::filesystem::path& dir) {
    const std::string bytes = ReadFile(dir / "KESTO.QSL");
    std::array<std::uint8_t, logbook::kQslStatsRecordLength> record{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return logbook::DecodeQslCounters(record);
  }

  // `count` new contacts G1000X, G1001X, ... as an ADIF text.
  static std::string NumberedAdi(int count) {
    std::string adi;
    for (int i = 0; i < count; ++i)
      adi += "<CALL:6>G" + std::to_string(1000 + i) +
             "X<QSO_DATE:8>20240101<TIME_ON:4>1200"
             "<NAME:3>bob<QTH:5>leeds<QSL_SENT:1>R<EOR>\n";
    return adi;
  }

  // The four files of the log in `dir` with their bytes.
  static std::map<std::string, std::string> LogFileBytes(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const char* name : {"KESTO.DAT", "KESTO.IDX", "QSL.IDX", "KESTO.QSL"})
      out[name] = ReadFile(dir / name);
    // The companion is one of the set (absent before the first import).
    out["KESTO.ADX"] =
        std::filesystem::exists(dir / "KESTO.ADX") ? ReadFile(dir / "KESTO.ADX") : "(none)";
    return out;
  }

  // What the companion says of each contact of the log in `dir`: a line
  // "N NAME=VALUE ..." for each contact with fields.
  static std::string CompanionState(const std::filesystem::path& dir) {
    return In(dir, [] {
      logdata::Companion companion;
      std::string error, out;
      if (!companion.Load(error)) return "damaged: " + error;
      const std::string log = ReadFile("KESTO.DAT");
      for (std::size_t n = 2; n * logdata::kRecordLength <= log.size(); ++n) {
        logdata::LogRecord r;
        std::copy_n(log.begin() + static_cast<long>((n - 1) * logdata::kRecordLength),
                    logdata::kRecordLength, r.begin());
        const logdata::CompanionFields fields =
            companion.Find(static_cast<std::int32_t>(n), r);
        if (fields.empty()) continue;
        out += std::to_string(n);
        for (const auto& f : fields) out += " " + std::string(f.name) + "=" + std::string(f.value);
        out += "\n";
      }
      return out;
    });
  }

  // Puts a set of LogFileBytes back; a file that was not there is removed.
  static void RestoreLogFiles(const std::filesystem::path& dir,
                              const std::map<std::string, std::string>& set) {
    for (const auto& [name, bytes] : set) {
      if (bytes == "(none)")
        std::filesystem::remove(dir / name);
      else
        WriteFile(dir / name, bytes);
    }
  }

  // Every file of `dir` with its bytes.
  static std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      out[e.path().filename().string()] = ReadFile(e.path());
    return out;
  }

  logdata::testing::TempDir temp_;
  std::filesystem::path log_ = temp_.path() / "log";
};

}  // namespace kesto::adif::testing

#endif  // KESTO_KESTO_ADIF_TESTS_ADIF_FIXTURE_H_
