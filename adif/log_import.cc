#include "adif/log_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

#include "adif/adi_reader.h"
#include "adif/contact_adif.h"
#include "adif/log_files.h"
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

constexpr std::size_t kBlock = 1 << 20;

// Appends packed records in blocks; a block is on disk before the keys of
// its contacts go into the indexes, as with the add form's one record.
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
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    const logdata::LogRecord raw = log.Record(n);
    if (!logdata::IsDeleted(raw)) known.insert(KeyOf(logdata::UnpackRecord(raw).disk));
  }

  // Check: every record, before anything is written. The contacts to add
  // are kept in memory form for the writing below.
  std::vector<logdata::LogRecord> taken;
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

  // Write, a block at a time: the packed records, then their keys (sorted,
  // which keeps the tree walks short; equal keys go in by record number, so
  // the index orders them as the add form would have), QSL requests and
  // counters; the counters reach KESTO.QSL once at the end.
  Appender appender(log.path());
  summary.first_record = appender.next();
  index::IndexBuffers keys;
  index::OpenKestoIdx(keys);
  index::IndexBuffers qsl;
  index::OpenQslIdx(qsl);
  awards::QslCounters counters = awards::ReadQslCounters();
  std::vector<std::pair<std::string, std::int32_t>> block_keys;
  for (std::size_t start = 0; start < taken.size(); start += kBlock) {
    const std::size_t end = std::min(taken.size(), start + kBlock);
    const std::int32_t first = appender.next();
    for (std::size_t i = start; i < end; ++i) appender.Add(logdata::PackRecord(taken[i]));
    appender.Flush();
    block_keys.clear();
    for (std::size_t i = start; i < end; ++i) {
      const std::int32_t n = first + static_cast<std::int32_t>(i - start);
      index::LogKeys k = index::AddFormKeys(taken[i]);
      block_keys.emplace_back(std::move(k.call), n);
      if (k.name) block_keys.emplace_back(std::move(*k.name), n);
      if (k.qth) block_keys.emplace_back(std::move(*k.qth), n);
    }
    std::sort(block_keys.begin(), block_keys.end());
    for (const auto& [key, n] : block_keys) {
      index::PutKey(keys, key);
      keys.record = n;
      index::AddKey(keys);
    }
    for (std::size_t i = start; i < end; ++i) {
      const std::int32_t n = first + static_cast<std::int32_t>(i - start);
      const std::uint8_t bits = logdata::GetByte(taken[i], f::QSL);
      awards::ApplyQslIndexDelta(taken[i], n, 0, bits);
      awards::ApplyQslDelta(counters, taken[i], 0, bits, /*new_contact=*/true);
    }
  }
  appender.Sync();
  awards::WriteQslCounters(counters);
  index::CloseIndex(qsl);
  index::CloseIndex(keys);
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
