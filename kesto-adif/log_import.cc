#include "kesto-adif/log_import.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

#include "adif/adi_reader.h"
#include "adif/contact_adif.h"
#include "index/index_builder.h"
#include "index/idx.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto-adif/log_files.h"
#include "kesto-adif/replacement_set.h"
#include "logbook/logbook.h"
#include "logbook/qsl_work_files.h"
#include "logdata/control_record.h"
#include "logdata/log_companion.h"
#include "logdata/log_file.h"
#include "logdata/log_replacement.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/log_lock.h"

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
  if (!dry_run && !platform::FindFile(logbook::kQslIndexFileName))
    return "there is no QSL index (QSL.IDX) here; run vandrell in this directory to make it";
  return "";
}


// KESTO.IDX with the keys of `taken` (numbered from `first`) added, as
// SCRATCH.IDX, built whole (index::IndexBuilder): the keys already there keep
// their order, and each new key goes before the equal ones already there,
// as the add form's IdxAdd would put it. The builder puts the later added
// first among equal keys, so the present keys go in from the last to the
// first, then the new ones in contact order.
bool BuildIndexWith(const std::vector<logdata::LogRecord>& taken, std::int32_t first,
                    std::string& error) {
  struct Key {
    std::string text;
    std::int32_t record;
  };
  std::vector<Key> existing;
  index::IndexBuffers b;
  index::OpenKestoIdx(b);
  for (std::int32_t n = index::FirstKey(b); n != -1; n = index::NextKey(b)) {
    existing.push_back({index::IdxCurrentKey(b.slot), n});
  }
  index::CloseIndex(b);
  index::IndexBuilder built(true);
  for (auto k = existing.rbegin(); k != existing.rend(); ++k) built.Add(k->text, k->record);
  existing = {};
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const std::int32_t n = first + static_cast<std::int32_t>(i);
    const index::LogKeys keys = index::AddFormKeys(taken[i]);
    bool added = built.Add(keys.call, n);
    if (keys.name) added = built.Add(*keys.name, n) && added;
    if (keys.qth) added = built.Add(*keys.qth, n) && added;
    if (!added) {
      error = "the log index cannot take the key of contact " + std::to_string(n);
      return false;
    }
  }
  if (!built.WriteFile(platform::NameForWrite("SCRATCH.IDX"), &error)) {
    error = "cannot write the new log index: " + error;
    return false;
  }
  return true;
}

// The four files of the log with `taken` added, made beside the old ones as
// the maintenance run's work files and put in their place together.
bool ReplaceWithAdded(logbook::Logbook& book, const StoredLog& log,
                      const std::vector<logdata::LogRecord>& taken,
                      std::string_view companion_entries, std::string& error) {
  const std::int32_t first = log.RecordCount() + 1;
  const auto fail = RemoveReplacementWorkFiles;
  // The companion: its valid entries, then the new ones.
  logdata::Companion companion;
  if (!companion.Load(error)) return fail();
  const bool with_companion = companion.exists() || !companion_entries.empty();
  if (with_companion && !WriteCompanionWork(companion, companion_entries, error)) return fail();
  {
    platform::WorkFile dat(logdata::kReplacementPairs[0].work);
    dat.Append(log.Bytes(), static_cast<std::size_t>(log.RecordCount()) * logdata::kRecordLength);
    std::vector<logdata::LogRecord> block;
    for (std::size_t i = 0; i < taken.size(); i += block.size()) {
      block.clear();
      for (std::size_t j = i; j < taken.size() && block.size() < 4096; ++j)
        block.push_back(logdata::PackRecord(taken[j]));
      dat.Append(block.data(), block.size() * logdata::kRecordLength);
    }
    if (!dat.Finish(true, &error)) return fail();
  }
  if (!BuildIndexWith(taken, first, error)) return fail();
  // QSL.IDX and KESTO.QSL with the new contacts, by the add's rules.
  const bool statistics = logbook::WriteQslWorkFiles(
      taken.size(),
      [&](std::size_t i) {
        return logbook::QslChange{taken[i], first + static_cast<std::int32_t>(i), 0,
                                  logdata::GetByte(taken[i], f::QSL), /*new_contact=*/true};
      },
      error);
  if (!statistics) return fail();
  return PutWorkFilesInPlace(book, with_companion, error);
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
        break;  // StoredLog says so below
    }
  }
  if (!FinishInterruptedReplacement(lock, summary.fault)) return summary;
  StoredLog log;
  if (!log.Open(summary.fault)) return summary;
  if (summary.fault = MissingFile(options.dry_run); !summary.fault.empty()) return summary;
  // The writer of the log: its open finishes (or undoes) an add that a kill
  // interrupted, before the duplicates are looked for.
  logbook::Logbook book;
  if (!options.dry_run) {
    logbook::OpenResult opened = book.OpenFiles();
    if (!opened.ok()) {
      summary.fault = opened.message;
      return summary;
    }
    summary.notices = std::move(opened.notices);
    if (!summary.notices.empty() && !log.Open(summary.fault)) return summary;
  }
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
  std::string companion_entries;
  if (!options.dry_run) companion_entries.reserve(data.size() / 2);
  std::size_t added_so_far = 0;
  {
    AdiReader reader(data);
    AdiRecord record;
    while (reader.Next(record)) {
      ImportedContact c = ContactOfAdif(record, station);
      if (!c.fault.empty()) {
        if (c.skippable && !options.strict) {
          const AdiField* call = record.Find("CALL");
          const AdiField* date = record.Find("QSO_DATE");
          if (date == nullptr) date = record.Find("APP_KESTO_DATE");
          summary.skipped_dates.push_back("line " + std::to_string(record.line) + ": " +
                                          std::string(call ? call->value.substr(0, 20) : "") + " " +
                                          std::string(date ? date->value.substr(0, 20) : ""));
          ++summary.read;
          continue;
        }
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
      for (const std::string& w : c.warnings) {
        ImportSummary::Problem& entry = summary.warnings[w];
        if (entry.count++ == 0) entry.first_line = record.line;
      }
      const std::int32_t number = log.RecordCount() + 1 + static_cast<std::int32_t>(added_so_far++);
      summary.companion_fields += AppendFieldsWithoutPlace(record, c, logdata::PackRecord(c.memory),
                                                           station, number, companion_entries);
      if (options.dry_run) companion_entries.clear();
      if (!options.dry_run) taken.push_back(c.memory);
    }
    if (const AdiError* e = reader.error()) {
      summary.fault = Where(options, e->line, e->offset) + e->message;
      return summary;
    }
  }
  if (options.dry_run || taken.empty()) return summary;
  known = {};

  // Write. A few contacts go in through the logbook as one add, so that after
  // a kill the next open completes the contacts written (and an import of
  // the same file again adds the rest). Many go in as one: the four files of the log are made
  // anew beside the old ones and replaced together (logdata/log_replacement.h),
  // so a kill leaves the old log or the new one.
  summary.first_record = log.RecordCount() + 1;
  const std::int32_t existing = log.RecordCount() - 1;
  if (static_cast<std::int64_t>(taken.size()) * 16 < existing) {
    // The companion is checked before a contact goes in: a damaged one is
    // refused while the log is still as it was.
    logdata::Companion companion;
    if (!companion.Load(summary.fault)) return summary;
    // The companion's entries are part of the add: all of it or none.
    if (book.AddContacts(taken, companion_entries) == 0) {
      summary.fault = book.last_error();
      summary.write_failed = true;
    }
    return summary;
  }
  // The one step reads and makes the files itself.
  book.CloseFiles();
  ReplaceWithAdded(book, log, taken, companion_entries, summary.fault);
  return summary;
}

std::string SummaryText(const ImportSummary& s, const ImportOptions& options) {
  std::string out;
  for (const std::string& notice : s.notices) out += "kesto-adif: " + notice + "\n";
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
  if (!s.skipped_dates.empty()) {
    out += "  skipped, a date the log cannot hold (1980 to 2079): " +
           std::to_string(s.skipped_dates.size()) + "\n";
    for (const std::string& line : s.skipped_dates) out += "    " + line + "\n";
  }
  if (!s.dropped.empty()) {
    out += "  fields with no place in the record, kept in KESTO.ADX:\n";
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
  if (!s.warnings.empty()) {
    out += "  warnings:\n";
    for (const auto& [what, p] : s.warnings)
      out += "    " + what + ": " + std::to_string(p.count) + " (first at line " +
             std::to_string(p.first_line) + ")\n";
  }
  if (options.dry_run) out += "  nothing written (--dry-run)\n";
  return out;
}

}  // namespace kesto::adif
