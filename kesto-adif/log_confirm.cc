/*
 * Marks contacts in the log as confirmed from the records of an ADIF file. ConfirmLog lists the
 * live contacts by a hash of call and band, matches each confirming record against them by call,
 * band, mode group and time, and gathers new QSL bytes and companion fields in maps keyed by
 * record number. These changes stay in memory until the whole input has been read, so a reader
 * error or a dry run ends before WriteChanges. That function builds the work files as one set and
 * then has them put in place. ConfirmSummaryText turns the resulting summary into the report.
 */
#include "kesto-adif/log_confirm.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "adif/adi_reader.h"
#include "adif/adif_bands.h"
#include "adif/adif_modes.h"
#include "adif/contact_adif.h"
#include "adif/contact_time.h"
#include "kesto-adif/log_files.h"
#include "kesto-adif/replacement_set.h"
#include "logbook/qsl_work_files.h"
#include "logdata/log_companion.h"
#include "logdata/log_replacement.h"
#include "logdata/text_helpers.h"
#include "platform/files/file_names.h"
#include "platform/files/log_lock.h"

namespace kesto::adif {
namespace {

namespace f = logdata::field;

// Inclusive: clock times 30 minutes apart can be the same contact, 31 minutes apart cannot.
constexpr long kWindowMinutes = 30;

// Where a confirmation comes from; it decides whether a plain QSL_RCVD counts for LoTW, for eQSL
// or for neither.
enum class Service { kOther, kLotw, kEqsl };
// Modes are compared by group, so a contact logged as USB matches a confirmation for SSB. kAny
// stands for an empty mode and matches each group.
enum class ModeGroup { kAny, kCw, kPhone, kData };

// Any name not listed as CW or phone falls into kData, so RTTY, FT8 and unknown modes all compare
// as equal.
ModeGroup GroupOf(std::string_view adif_mode) {
  const std::string m = logdata::UpperCase(logdata::TrimBoth(adif_mode));
  if (m.empty()) return ModeGroup::kAny;
  if (m == "CW") return ModeGroup::kCw;
  if (m == "SSB" || m == "AM" || m == "FM" || m == "DIGITALVOICE" || m == "USB" || m == "LSB")
    return ModeGroup::kPhone;
  return ModeGroup::kData;
}

// A missing field counts as no, so the result of Find can be passed in unchecked.
bool Yes(const AdiField* field) {
  return field != nullptr && NameIs(logdata::TrimBoth(field->value), "Y");
}

// Trims and upper-cases the call first, so " w1aw" and "W1AW" on the same band give the same hash.
// Both sides of the match must go through here. Different calls may still collide, which is why
// ConfirmLog compares the call and band again.
std::uint64_t KeyHash(std::string_view call, int band) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : logdata::UpperCase(logdata::TrimBoth(call)))
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return (h ^ static_cast<std::uint64_t>(band)) * 1099511628211ull;
}

// What the time and mode tests need, held beside the hash; the call and band are read from the log
// again through number. has_time tells whether minutes includes a clock time or only the day.
struct LogContact {
  std::int32_t number;
  long minutes;
  bool has_time;
  ModeGroup group;
};

// A contact's companion fields, owned, to be changed and written again.
struct OwnedFields {
  std::vector<std::pair<std::string, std::string>> fields;
  // Set raises this only for a real difference. Fields copied in from the companion bypass Set and
  // leave it false, so a confirmation that adds nothing new causes no write.
  bool changed = false;
  void Set(std::string_view name, std::string_view value) {
    for (auto& [n, v] : fields) {
      if (n == name) {
        if (v != value) {
          v = std::string(value);
          changed = true;
        }
        return;
      }
    }
    fields.emplace_back(std::string(name), std::string(value));
    changed = true;
  }
};

// Identifies a record in the report by five fields, each value cut to 20 bytes and a missing field
// shown as "-". A record with only CALL, BAND and MODE reads like "W1AW - - 20M CW".
std::string Describe(const AdiRecord& record) {
  std::string out;
  for (const char* name : {"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE"}) {
    const AdiField* field = record.Find(name);
    if (!out.empty()) out += ' ';
    out += field ? logdata::TrimBoth(field->value.substr(0, 20)) : "-";
  }
  return out;
}

// Makes all the work files first and puts them in place only when each has succeeded; an earlier
// failure goes through fail. new_bits may be empty when only companion fields changed, and then
// KESTO.DAT is copied unaltered.
bool WriteChanges(logbook::Logbook& book, const StoredLog& log, const std::map<std::int32_t, std::uint8_t>& new_bits,
                  const logdata::Companion& companion,
                  const std::map<std::int32_t, OwnedFields>& companion_changes,
                  std::string& error) {
  const auto fail = RemoveReplacementWorkFiles;
  // The one step reads and makes the files itself.
  book.CloseFiles();
  logdata::LogRecord scratch;
  {
    // KESTO.DAT with the QSL byte of each confirmed contact set.
    platform::WorkFile dat(logdata::kReplacementPairs[0].work);
    // Bytes of the old file already dealt with. The map yields record numbers in ascending order,
    // so at never falls below done and the gap length at - done cannot wrap.
    std::size_t done = 0;
    for (const auto& [n, bits] : new_bits) {
      // Record numbers start at 1, so record 2 begins one record length into the file.
      const std::size_t at = static_cast<std::size_t>(n - 1) * logdata::kRecordLength;
      dat.Append(log.Bytes() + done, at - done);
      logdata::LogRecord r = log.Record(n);
      logdata::SetByte(r, f::QSL, bits);
      dat.Append(r.data(), r.size());
      done = at + logdata::kRecordLength;
    }
    const std::size_t total = static_cast<std::size_t>(log.RecordCount()) * logdata::kRecordLength;
    dat.Append(log.Bytes() + done, total - done);
    if (!dat.Finish(true, &error)) return fail();
  }
  {
    // The keys do not change: KESTO.IDX goes along as it is, so the five
    // files stay one set.
    platform::WorkFile keys(logdata::kReplacementPairs[1].work);
    if (!platform::CopyFileInto("KESTO.IDX", keys) || !keys.Finish(true, &error)) {
      // CopyFileInto is not given error, so a failed copy may leave it empty. A text is needed
      // because the report recognizes a failure by a non-empty fault.
      if (error.empty()) error = "cannot copy KESTO.IDX";
      return fail();
    }
  }
  // QSL.IDX and KESTO.QSL with the new bits, by an edit's rules.
  const std::vector<std::pair<std::int32_t, std::uint8_t>> changes(new_bits.begin(),
                                                                   new_bits.end());
  const bool statistics = logbook::WriteQslWorkFiles(
      changes.size(),
      [&](std::size_t i) {
        const auto& [n, bits] = changes[i];
        const logdata::LogRecord& contact = log.Contact(n, scratch);
        return logbook::QslChange{contact, n, logdata::GetByte(contact, f::QSL), bits,
                                  /*new_contact=*/false};
      },
      error);
  if (!statistics) return fail();
  std::string entries;
  for (const auto& [n, owned] : companion_changes) {
    // Entries are created for each matched contact, even when its fields already held the same
    // values; those are left out here.
    if (!owned.changed) continue;
    logdata::CompanionFields fields;
    for (const auto& [name, value] : owned.fields) fields.push_back({name, value});
    logdata::AppendCompanionEntry(entries, n, logdata::StampOf(log.Record(n)), fields);
  }
  if (!WriteCompanionWork(companion, entries, error)) return fail();
  return PutWorkFilesInPlace(book, true, error);
}

}  // namespace

// Returns early with fault set when the files cannot be used or the input is malformed. Counts
// gathered up to then stay in the summary.
ConfirmSummary ConfirmLog(std::string_view data, const ConfirmOptions& options) {
  ConfirmSummary summary;
  // Checked before the log is opened, and in a dry run too. WriteChanges later copies KESTO.IDX
  // and makes new QSL work files.
  if (!platform::FindFile("KESTO.IDX") || !platform::FindFile(logbook::kQslIndexFileName)) {
    summary.fault = "the log's indexes (KESTO.IDX, QSL.IDX) are missing; run vandrell here";
    return summary;
  }
  logbook::Logbook book;
  StoredLog log;
  if (!OpenLogToChange(book, !options.dry_run, log, summary.fault)) return summary;
  logdata::Companion companion;
  if (!companion.Load(summary.fault)) return summary;

  // The live contacts by a hash of call and band, sorted: one array, not a
  // node per contact (the log may hold millions). A match is checked again
  // against the record itself.
  std::vector<std::pair<std::uint64_t, LogContact>> by_key;
  by_key.reserve(static_cast<std::size_t>(log.RecordCount()));
  logdata::LogRecord scratch;
  // Contacts start at record 2; record 1 is not one.
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    if (log.Deleted(n)) continue;
    const logdata::LogRecord& r = log.Contact(n, scratch);
    bool has_time = false;
    const std::optional<long> minutes =
        MinutesOfStored(logdata::TrimBoth(logdata::GetText(r, f::Date)),
                        logdata::TrimBoth(logdata::GetText(r, f::Time)), has_time);
    // A contact whose date cannot be read is left out of the list and so can never be matched.
    if (!minutes) continue;
    ModeGroup group = GroupOf(AdifModeOf(logdata::GetInt(r, f::Mode)).mode);
    // When the stored mode number has no ADIF name, the companion's MODE field decides. Without
    // one the group stays kAny and does not hinder a match.
    if (group == ModeGroup::kAny) {
      for (const logdata::CompanionField& field : companion.Find(n, log.Record(n)))
        if (field.name == "MODE") group = GroupOf(field.value);
    }
    by_key.push_back(
        {KeyHash(logdata::GetText(r, f::Call), BandOfStoredFreq(logdata::GetText(r, f::Freq))),
         {n, *minutes, has_time, group}});
  }
  // Compares hashes only, since LogContact has no ordering of its own. Contacts with equal hashes
  // come in no particular order, so the record numbers in an ambiguous line may not be ascending.
  std::sort(by_key.begin(), by_key.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  AdiReader reader(data);
  Service file_service = Service::kOther;
  std::map<std::int32_t, std::uint8_t> new_bits;
  std::map<std::int32_t, OwnedFields> companion_changes;
  AdiRecord record;
  bool header_seen = false;
  while (reader.Next(record)) {
    // The header is looked at once the first record has been read. PROGRAMID then sets the service
    // for the whole file; if it names both, eQSL wins because it is tested last.
    if (!header_seen) {
      header_seen = true;
      for (const AdiField& h : reader.header()) {
        if (!NameIs(h.name, "PROGRAMID")) continue;
        const std::string id = logdata::UpperCase(h.value);
        if (id.find("LOTW") != std::string::npos) file_service = Service::kLotw;
        if (id.find("EQSL") != std::string::npos) file_service = Service::kEqsl;
      }
    }
    ++summary.read;
    // An APP_LOTW_ field overrides the file's service, but for this record alone.
    Service service = file_service;
    for (const AdiField& field : record.fields)
      if (logdata::UpperCase(field.name.substr(0, 9)) == "APP_LOTW_") service = Service::kLotw;
    const AdiField* qsl_rcvd = record.Find("QSL_RCVD");
    const bool lotw =
        Yes(record.Find("LOTW_QSL_RCVD")) || (service == Service::kLotw && Yes(qsl_rcvd));
    const bool eqsl =
        Yes(record.Find("EQSL_QSL_RCVD")) || (service == Service::kEqsl && Yes(qsl_rcvd));
    // A plain QSL_RCVD of Y from neither service is enough to count as a confirmation. Records
    // without any Y are only counted as read.
    if (!lotw && !eqsl && !Yes(qsl_rcvd)) continue;
    ++summary.confirmations;

    const AdiField* call = record.Find("CALL");
    const AdiField* date = record.Find("QSO_DATE");
    const AdiField* time = record.Find("TIME_ON");
    const AdiField* mode = record.Find("MODE");
    const int band_number = BandOfAdifRecord(record);
    bool has_time = false;
    const std::optional<long> minutes =
        call && date ? MinutesOfAdif(logdata::TrimBoth(date->value),
                                     time ? logdata::TrimBoth(time->value) : "", has_time)
                     : std::nullopt;
    const ModeGroup group = GroupOf(mode ? mode->value : "");
    std::vector<std::int32_t> matches;
    const long when = minutes.value_or(0);
    // minutes has a value only if CALL and QSO_DATE were both present, so call can be used here
    // unchecked. A record without them ends up under not_in_log.
    if (minutes) {
      const std::uint64_t hash = KeyHash(call->value, band_number);
      const std::string wanted = logdata::UpperCase(logdata::TrimBoth(call->value));
      // Finds the first entry with this hash; the loop then walks the run of equal hashes, which
      // the sort has placed side by side.
      auto at =
          std::lower_bound(by_key.begin(), by_key.end(), hash,
                           [](const auto& entry, std::uint64_t h) { return entry.first < h; });
      for (; at != by_key.end() && at->first == hash; ++at) {
        const LogContact& c = at->second;
        const logdata::LogRecord& r = log.Contact(c.number, scratch);
        if (logdata::UpperCase(logdata::TrimBoth(logdata::GetText(r, f::Call))) != wanted ||
            BandOfStoredFreq(logdata::GetText(r, f::Freq)) != band_number)
          continue;
        const bool same_group =
            group == ModeGroup::kAny || c.group == ModeGroup::kAny || group == c.group;
        // With a clock time on both sides the distance counts, even across midnight: 23:50 and
        // 00:10 the next day are 20 minutes apart and match. If either lacks a time, dividing by
        // the 1440 minutes of a day compares the days only.
        const bool near = !(has_time && c.has_time) ? c.minutes / 1440 == when / 1440
                                                    : std::labs(c.minutes - when) <= kWindowMinutes;
        if (same_group && near) matches.push_back(c.number);
      }
    }
    if (matches.empty()) {
      summary.not_in_log.push_back(Describe(record));
      continue;
    }
    // Two or more candidates cannot be told apart, so none is changed and the report lists their
    // record numbers.
    if (matches.size() > 1) {
      std::string text = Describe(record) + " (records";
      for (std::int32_t n : matches) text += " " + std::to_string(n);
      summary.ambiguous.push_back(text + ")");
      continue;
    }
    const std::int32_t n = matches.front();
    const auto pending = new_bits.find(n);
    // A byte already changed in this run takes precedence over the stored one. Two records
    // confirming the same contact therefore count once as confirmed now and once as already
    // confirmed.
    const std::uint8_t bits =
        pending != new_bits.end() ? pending->second : logdata::GetByte(log.Record(n), f::QSL);
    if (bits & logdata::kQslReceived) {
      ++summary.already;
    } else {
      ++summary.confirmed_now;
      new_bits[n] = static_cast<std::uint8_t>(bits | logdata::kQslReceived);
    }
    // The service's status and dates in the companion.
    auto [entry, fresh] = companion_changes.try_emplace(n);
    // On the first match the contact's existing companion fields are copied in, because
    // WriteChanges writes the entry from this list alone. Later matches build on the same list.
    if (fresh) {
      for (const logdata::CompanionField& field : companion.Find(n, log.Record(n)))
        entry->second.fields.emplace_back(std::string(field.name), std::string(field.value));
    }
    OwnedFields& owned = entry->second;
    const AdiField* rdate = record.Find("QSLRDATE");
    // The service's own date field comes before the general QSLRDATE. With neither, or with an
    // empty value, the status is set and a date already held stays as it is.
    auto status = [&](std::string_view rcvd_name, std::string_view date_name) {
      owned.Set(rcvd_name, "Y");
      const AdiField* own_date = record.Find(date_name);
      if (own_date == nullptr) own_date = rdate;
      if (own_date != nullptr && !own_date->value.empty()) owned.Set(date_name, own_date->value);
    };
    if (lotw) status("LOTW_QSL_RCVD", "LOTW_QSLRDATE");
    if (eqsl) status("EQSL_QSL_RCVD", "EQSL_QSLRDATE");
    // A confirmation from neither service has no status field here; only its date is kept.
    if (!lotw && !eqsl && rdate != nullptr && !rdate->value.empty())
      owned.Set("QSLRDATE", rdate->value);
  }
  // The loop also ends when the reader meets an error, so this must be asked before writing, or
  // the records read before the error would be applied.
  if (const AdiError* e = reader.error()) {
    summary.fault = options.file_name + ": line " + std::to_string(e->line) + ", byte " +
                    std::to_string(e->offset) + ": " + e->message;
    return summary;
  }
  for (const auto& [n, owned] : companion_changes)
    if (owned.changed) ++summary.companion_updates;
  if (options.dry_run || (new_bits.empty() && summary.companion_updates == 0)) return summary;
  // On failure the reason arrives in summary.fault, which ConfirmSummaryText tests first.
  WriteChanges(book, log, new_bits, companion, companion_changes, summary.fault);
  return summary;
}

std::string ConfirmSummaryText(const ConfirmSummary& s, const ConfirmOptions& options) {
  std::string out;
  // With a fault the counts are not shown, since they may come from records read before it and do
  // not describe changes made to the log.
  if (!s.fault.empty()) {
    out += "kesto-adif: " + s.fault + "\n";
    out += "kesto-adif: nothing was confirmed; the log is unchanged\n";
    return out;
  }
  out += "kesto-adif: " + options.file_name + ": " + std::to_string(s.read) + " records read, " +
         std::to_string(s.confirmations) + " confirmations\n";
  out += std::string(options.dry_run ? "  would be confirmed now: " : "  confirmed now: ") +
         std::to_string(s.confirmed_now) + "\n";
  out += "  already confirmed: " + std::to_string(s.already) + "\n";
  out += "  not in the log: " + std::to_string(s.not_in_log.size()) + "\n";
  for (const std::string& line : s.not_in_log) out += "    " + line + "\n";
  out += "  ambiguous (nothing changed): " + std::to_string(s.ambiguous.size()) + "\n";
  for (const std::string& line : s.ambiguous) out += "    " + line + "\n";
  if (options.dry_run) out += "  nothing written (--dry-run)\n";
  return out;
}

}  // namespace kesto::adif
