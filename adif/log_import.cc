#include "adif/log_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_set>
#include <vector>

#include "adif/adi_reader.h"
#include "adif/contact_adif.h"
#include "adif/log_files.h"
#include "index/bulk_index.h"
#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto/awards/qsl_delta.h"
#include "kesto/awards/qsl_stats_file.h"
#include "logdata/control_record.h"
#include "logdata/log_file.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/fatal.h"
#include "platform/file_names.h"
#include "platform/log_lock.h"

namespace kesto::adif {
namespace {

namespace f = logdata::field;

// What makes two contacts the same: call, date, time to the minute, band.
struct ContactKey {
  std::array<char, 24> bytes{};
  bool operator==(const ContactKey&) const = default;
};
struct ContactKeyHash {
  std::size_t operator()(const ContactKey& k) const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : k.bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

void Put(ContactKey& key, std::size_t& at, std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) key.bytes[at + i] = i < text.size() ? text[i] : 0;
  at += width;
}

// `r` in memory or disk form, Date and Time already in their stored shape.
ContactKey KeyOf(const logdata::LogRecord& r) {
  ContactKey key;
  std::size_t at = 0;
  Put(key, at, logdata::UpperCase(logdata::TrimBoth(logdata::GetText(r, f::Call))), 13);
  Put(key, at, logdata::TrimBoth(logdata::GetText(r, f::Date)), 6);
  Put(key, at, logdata::TrimBoth(logdata::GetText(r, f::Time)).substr(0, 4), 4);
  key.bytes[at] = static_cast<char>(BandOfStoredFreq(logdata::GetText(r, f::Freq)));
  return key;
}

std::string Where(const ImportOptions& options, long line, std::size_t offset) {
  return options.file_name + ": line " + std::to_string(line) + ", byte " +
         std::to_string(offset) + ": ";
}

std::string Upper(std::string_view name) { return logdata::UpperCase(name); }

// The files the import writes, checked before anything is written.
std::string MissingFile(bool dry_run) {
  if (!platform::FindFile("KESTO.IDX"))
    return "there is no log index (KESTO.IDX) here; run vandrell in this directory to make it";
  if (!dry_run && !platform::FindFile(awards::kQslIndexFileName))
    return "there is no QSL index (QSL.IDX) here; run vandrell in this directory to make it";
  return "";
}

constexpr std::size_t kBlock = 4096;  // records a write

// Appends packed records in blocks, as AppendRecord would one by one.
class Appender {
 public:
  explicit Appender(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) platform::FatalFileError("open", path, errno);
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) platform::FatalFileError("read", path, errno);
    // As AppendRecord: the next number after the last whole record.
    next_ = static_cast<std::int32_t>(end / static_cast<off_t>(logdata::kRecordLength)) + 1;
  }
  ~Appender() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::int32_t next() const { return next_ + static_cast<std::int32_t>(pending_.size()); }

  void Add(const logdata::LogRecord& packed) { pending_.push_back(packed); }
  bool full() const { return pending_.size() >= kBlock; }

  void Flush() {
    const std::size_t bytes = pending_.size() * logdata::kRecordLength;
    const off_t at = static_cast<off_t>(next_ - 1) * static_cast<off_t>(logdata::kRecordLength);
    const auto* data = reinterpret_cast<const char*>(pending_.data());
    std::size_t done = 0;
    while (done < bytes) {
      const ssize_t n = ::pwrite(fd_, data + done, bytes - done, at + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) platform::FatalFileError("write", path_, n < 0 ? errno : ENOSPC);
      done += static_cast<std::size_t>(n);
    }
    next_ += static_cast<std::int32_t>(pending_.size());
    pending_.clear();
  }
  void Sync() {
    if (::fsync(fd_) != 0) platform::FatalFileError("write", path_, errno);
  }

 private:
  std::string path_;
  int fd_ = -1;
  std::int32_t next_ = 0;
  std::vector<logdata::LogRecord> pending_;
};

// Adding keys one by one writes each change through at once; for many keys
// it is far quicker to make the index anew in memory. Below this share of
// the keys already there, one by one wins.
bool RebuildPays(std::size_t contacts) {
  // The entries are not counted: the file size tells their number closely
  // enough (a node of 1024 bytes holds some 30 to 60 keys).
  std::error_code ec;
  const auto size = std::filesystem::file_size(*platform::FindFile("KESTO.IDX"), ec);
  const std::int64_t existing = ec ? 0 : static_cast<std::int64_t>(size / 1024 * 30);
  return static_cast<std::int64_t>(contacts) * 3 * 4 >= existing;
}

// The family of a log key, in the order the add form adds a contact's keys.
int Family(const std::string& key) { return key[0] == '!' ? 1 : key[0] == '#' ? 2 : 0; }

// KESTO.IDX with the keys of `taken` (numbered from `first`) added, written
// beside the old file; returns its name, or "" with `fault` set. The keys
// already there go in by record number, as the add form and maintenance
// added them, and the new ones after them, as the add form would: the
// engine's insertion rules then give the index the add form would have left.
std::string BuildIndexWith(const std::vector<logdata::LogRecord>& taken, std::int32_t first,
                           std::string& fault) {
  struct Key {
    std::string text;
    std::int32_t record;
    int family;
  };
  std::vector<Key> existing;
  index::IndexBuffers b;
  index::OpenKestoIdx(b);
  for (std::int32_t n = index::FirstKey(b); n != -1; n = index::NextKey(b)) {
    std::string text = index::IdxCurrentKey(b.slot);
    const int family = Family(text);
    existing.push_back({std::move(text), n, family});
  }
  index::CloseIndex(b);
  std::stable_sort(existing.begin(), existing.end(), [](const Key& x, const Key& y) {
    return x.record != y.record ? x.record < y.record : x.family < y.family;
  });
  index::BulkIndex bulk(true);
  for (const Key& k : existing) bulk.Add(k.text, k.record);
  existing = {};
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const std::int32_t n = first + static_cast<std::int32_t>(i);
    const index::LogKeys keys = index::AddFormKeys(taken[i]);
    int added = bulk.Add(keys.call, n);
    if (keys.name) added = std::min(added, bulk.Add(*keys.name, n));
    if (keys.qth) added = std::min(added, bulk.Add(*keys.qth, n));
    if (added != 1) {
      fault = "the log index cannot take the key of contact " + std::to_string(n);
      return "";
    }
  }
  const std::string path = *platform::FindFile("KESTO.IDX") + ".kesto-adif.tmp";
  std::string error;
  if (!bulk.WriteFile(path, &error)) {
    platform::DeleteFile(path);
    fault = "cannot write the new log index " + path + ": " + error;
    return "";
  }
  return path;
}

}  // namespace

ImportSummary ImportLog(std::string_view data, const ImportOptions& options) {
  ImportSummary summary;
  // One writer per log: the lock is held from before the duplicate check to
  // the last write, so no contact can come in between. A dry run writes
  // nothing and reads as any reader may.
  platform::LogLock lock;
  if (!options.dry_run) {
    switch (lock.Take()) {
      case platform::LogLock::Status::kHeld:
        break;
      case platform::LogLock::Status::kInUse:
        summary.fault = lock.InUseMessage();
        return summary;
      case platform::LogLock::Status::kNoLog:
        break;  // MappedLog says so below
    }
  }
  MappedLog log;
  if (!log.Open(summary.fault)) return summary;
  if (summary.fault = MissingFile(options.dry_run); !summary.fault.empty()) return summary;
  const logdata::LogRecord control = log.Record(1);
  const std::string station = logdata::UserCallBlank(control)
                                  ? std::string()
                                  : logdata::TrimBoth(logdata::UserCallText(control));

  std::unordered_set<ContactKey, ContactKeyHash> known;
  known.reserve(static_cast<std::size_t>(log.RecordCount()) + data.size() / 128);
  logdata::LogRecord scratch;
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    if (!log.Deleted(n)) known.insert(KeyOf(log.Contact(n, scratch)));
  }

  // Check: every record, before anything is written. The contacts to add
  // are kept in memory form for the writing below.
  std::vector<logdata::LogRecord> taken;
  if (!options.dry_run) taken.reserve(data.size() / 160);
  {
    AdiReader reader(data);
    AdiRecord record;
    while (reader.Next(record)) {
      ImportedContact c = ContactOfAdif(record, station);
      if (!c.fault.empty()) {
        summary.fault = Where(options, record.line, record.offset) + c.fault;
        return summary;
      }
      ++summary.read;
      if (!known.insert(KeyOf(c.memory)).second) {
        ++summary.duplicates;
        continue;
      }
      ++summary.added;
      for (std::string_view name : c.dropped) ++summary.dropped[Upper(name)];
      if (!c.mode_in_comment.empty()) ++summary.modes_in_comment[c.mode_in_comment];
      for (const std::string& p : c.problems) {
        ImportSummary::Problem& entry = summary.problems[p];
        if (entry.count++ == 0) entry.first_line = record.line;
      }
      if (!options.dry_run) taken.push_back(c.memory);
    }
    if (const AdiError* e = reader.error()) {
      summary.fault = Where(options, e->line, e->offset) + e->message;
      return summary;
    }
  }
  if (options.dry_run || taken.empty()) return summary;
  known = {};

  // Write: the packed records first, then their keys, QSL requests and
  // counters (KESTO.QSL once at the end).
  Appender appender(log.path());
  summary.first_record = appender.next();
  const bool rebuild = RebuildPays(taken.size());
  std::string new_index;
  if (rebuild) {
    // The new KESTO.IDX is made whole beside the old one before the log
    // grows, and renamed over it only when the records are on disk.
    new_index = BuildIndexWith(taken, summary.first_record, summary.fault);
    if (new_index.empty()) return summary;
  }
  for (const logdata::LogRecord& contact : taken) {
    appender.Add(logdata::PackRecord(contact));
    if (appender.full()) appender.Flush();
  }
  appender.Flush();
  appender.Sync();
  index::IndexBuffers keys;
  if (rebuild) {
    const std::string index_path = *platform::FindFile("KESTO.IDX");
    if (!platform::RenameFile(new_index, index_path))
      platform::FatalFileError("rename " + new_index + " to", index_path, errno);
  } else {
    index::OpenKestoIdx(keys);
    for (std::size_t i = 0; i < taken.size(); ++i)
      index::AddLogKeys(keys, index::AddFormKeys(taken[i]),
                        summary.first_record + static_cast<std::int32_t>(i));
    index::CloseIndex(keys);
  }
  index::IndexBuffers qsl;
  index::OpenQslIdx(qsl);
  awards::QslCounters counters = awards::ReadQslCounters();
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const std::int32_t n = summary.first_record + static_cast<std::int32_t>(i);
    const std::uint8_t bits = logdata::GetByte(taken[i], f::QSL);
    awards::ApplyQslIndexDelta(taken[i], n, 0, bits);
    awards::ApplyQslDelta(counters, taken[i], 0, bits, /*new_contact=*/true);
  }
  awards::WriteQslCounters(counters);
  index::CloseIndex(qsl);
  return summary;
}

std::string SummaryText(const ImportSummary& s, const ImportOptions& options) {
  std::string out;
  if (!s.fault.empty()) {
    out += "kesto-adif: " + s.fault + "\n";
    out += "kesto-adif: nothing was imported; the log is unchanged\n";
    return out;
  }
  out += "kesto-adif: " + options.file_name + ": " + std::to_string(s.read) + " records read\n";
  out += std::string(options.dry_run ? "  would be added: " : "  added: ") +
         std::to_string(s.added);
  if (!options.dry_run && s.added > 0)
    out += " (records " + std::to_string(s.first_record) + " to " +
           std::to_string(s.first_record + s.added - 1) + ")";
  out += "\n  duplicates skipped: " + std::to_string(s.duplicates) + "\n";
  if (!s.dropped.empty()) {
    out += "  fields dropped (no place in the log):\n";
    for (const auto& [name, count] : s.dropped)
      out += "    " + name + ": " + std::to_string(count) + "\n";
  }
  if (!s.modes_in_comment.empty()) {
    out += "  modes without a code, kept at the end of the comment:\n";
    for (const auto& [mode, count] : s.modes_in_comment)
      out += "    [" + mode + "]: " + std::to_string(count) + "\n";
  }
  if (!s.problems.empty()) {
    out += "  problems:\n";
    for (const auto& [what, p] : s.problems)
      out += "    " + what + ": " + std::to_string(p.count) + " (first at line " +
             std::to_string(p.first_line) + ")\n";
  }
  if (options.dry_run) out += "  nothing written (--dry-run)\n";
  return out;
}

}  // namespace kesto::adif
