/*
 * Records in a log's companion fields which contacts went to an upload service, and reads that
 * status back. MarkUploaded first indexes the log's contacts by a text key, then walks the ADI
 * records, builds the same key from each and gathers a new companion entry for each contact to be
 * marked. The entries stay in memory until the whole ADI text has been read without an error, and
 * are then added in one call. MarkSummaryText turns the counts or the fault into the report.
 */
#include "kesto-adif/upload_status.h"

#include <unordered_map>

#include "adif/adi_reader.h"
#include "adif/adif_bands.h"
#include "adif/contact_adif.h"
#include "kesto-adif/log_files.h"
#include "logdata/text_helpers.h"
#include "platform/files/log_lock.h"

namespace kesto::adif {
namespace {

namespace f = logdata::field;

constexpr UploadService kServices[] = {
    {"lotw", "LOTW_QSL_SENT", "LOTW_QSLSDATE"},
    {"eqsl", "EQSL_QSL_SENT", "EQSL_QSLSDATE"},
    {"clublog", "CLUBLOG_QSO_UPLOAD_STATUS", "CLUBLOG_QSO_UPLOAD_DATE"},
};

// Call, stored date, time to the minute and band: how the export's records
// find their contacts again.
std::string KeyOf(std::string_view call, std::string_view stored_date, std::string_view time,
                  int band) {
  // Log and ADI data must come out alike: call "a1a ", date "031524", time "184530" and band 5
  // give "A1A|031524|1845|5". The seconds are dropped, and an absent time leaves its part empty.
  std::string key = logdata::UpperCase(logdata::TrimBoth(call));
  key += '|';
  key += stored_date;
  key += '|';
  key += logdata::TrimBoth(time).substr(0, 4);
  key += '|';
  key += std::to_string(band);
  return key;
}

}  // namespace

std::optional<UploadService> UploadServiceNamed(std::string_view name) {
  for (const UploadService& s : kServices)
    if (logdata::UpperCase(name) == logdata::UpperCase(s.name)) return s;
  return std::nullopt;
}

bool Uploaded(const UploadService& service, const logdata::CompanionFields& fields) {
  // The first field with the status name decides; a contact without one counts as not uploaded.
  for (const logdata::CompanionField& field : fields)
    if (field.name == service.status_field) return NameIs(logdata::TrimBoth(field.value), "Y");
  return false;
}

MarkSummary MarkUploaded(std::string_view data, const UploadService& service,
                         std::string_view date) {
  MarkSummary summary;
  logbook::Logbook book;
  StoredLog log;
  if (!OpenLogToChange(book, true, log, summary.fault)) return summary;
  logdata::Companion companion;
  if (!companion.Load(summary.fault)) return summary;

  std::unordered_map<std::string, std::int32_t> by_key;
  logdata::LogRecord scratch;
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    if (log.Deleted(n)) continue;
    const logdata::LogRecord& r = log.Contact(n, scratch);
    // emplace keeps the first entry of a key, so among contacts with equal keys the one with the
    // lowest record number is found.
    by_key.emplace(
        KeyOf(logdata::GetText(r, f::Call), logdata::TrimBoth(logdata::GetText(r, f::Date)),
              logdata::GetText(r, f::Time), BandOfStoredFreq(logdata::GetText(r, f::Freq))),
        n);
  }

  std::string entries;
  // The companion still shows the state from before this run, as new entries are only gathered, so
  // a contact that occurs twice in the data is caught here and counted as already marked.
  std::unordered_map<std::int32_t, bool> done;
  AdiReader reader(data);
  AdiRecord record;
  while (reader.Next(record)) {
    ++summary.read;
    const AdiField* call = record.Find("CALL");
    const AdiField* qso_date = record.Find("QSO_DATE");
    const AdiField* time = record.Find("TIME_ON");
    const std::optional<std::string> stored_date =
        qso_date ? StoredDateOf(qso_date->value) : std::nullopt;
    const int band_number = BandOfAdifRecord(record);
    std::string time_text = time ? logdata::TrimBoth(time->value) : "";
    // Without a call or a convertible date no key is built, and the record goes to the not-in-log
    // list.
    const auto found = call && stored_date
                           ? by_key.find(KeyOf(call->value, *stored_date, time_text, band_number))
                           : by_key.end();
    if (found == by_key.end()) {
      summary.not_in_log.push_back(
          (call ? logdata::TrimBoth(call->value.substr(0, 20)) : "-") + " " +
          (qso_date ? logdata::TrimBoth(qso_date->value.substr(0, 20)) : "-") + " " + time_text);
      continue;
    }
    const std::int32_t n = found->second;
    const logdata::LogRecord& stored = log.Record(n);
    logdata::CompanionFields fields = companion.Find(n, stored);
    if (done.count(n) || Uploaded(service, fields)) {
      ++summary.already;
      continue;
    }
    done[n] = true;
    // The new entry carries the contact's whole field list, so the fields of other services stay.
    // The old status must go first: Uploaded stops at the first match, and an earlier "N" would
    // hide the new "Y".
    std::erase_if(fields, [&](const logdata::CompanionField& field) {
      return field.name == service.status_field || field.name == service.date_field;
    });
    fields.push_back({service.status_field, "Y"});
    fields.push_back({service.date_field, date});
    logdata::AppendCompanionEntry(entries, n, logdata::StampOf(stored), fields);
    ++summary.marked;
  }
  // Returning here drops the gathered entries, so an error in the last record leaves the earlier
  // ones unmarked too.
  if (const AdiError* e = reader.error()) {
    summary.fault = "line " + std::to_string(e->line) + ", byte " + std::to_string(e->offset) +
                    ": " + e->message;
    return summary;
  }
  // One append: a kill leaves the entries before the torn one, each a whole
  // mark, and a second run marks the rest.
  if (!book.AddCompanionEntries(entries, &summary.fault)) return summary;
  return summary;
}

std::string MarkSummaryText(const MarkSummary& s, std::string_view file_name,
                            const UploadService& service) {
  std::string out;
  // A fault replaces the counts, since marked may already have been raised for entries that were
  // then dropped.
  if (!s.fault.empty()) return "kesto-adif: " + s.fault + "\nkesto-adif: nothing was marked\n";
  out +=
      "kesto-adif: " + std::string(file_name) + ": " + std::to_string(s.read) + " records read\n";
  out += "  marked as uploaded to " + std::string(service.name) + ": " + std::to_string(s.marked) +
         "\n";
  out += "  already marked: " + std::to_string(s.already) + "\n";
  out += "  not in the log: " + std::to_string(s.not_in_log.size()) + "\n";
  for (const std::string& line : s.not_in_log) out += "    " + line + "\n";
  return out;
}

}  // namespace kesto::adif
