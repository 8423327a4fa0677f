/*
 * Scans a companion image entry by entry, keeps the last entry seen for a record number, then
 * compares the stamps of those survivors with the log's own records. The file version only loads
 * the bytes and passes them on. A damaged image still yields counts, taken from the entries the
 * scanner accepted.
 */
#include "logdata/companion_check.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "logdata/log_companion.h"
#include "logdata/log_record.h"

namespace kesto::logdata {

bool LooksLikeCompanion(std::string_view image) { return image.substr(0, 8) == "KESTOADX"; }

CompanionCheck CheckCompanionImage(std::string_view image, std::string_view log_image) {
  CompanionCheck check;
  CompanionScanner scanner(image);
  CompanionScanner::Entry e;
  std::unordered_map<std::int32_t, CompanionScanner::Entry> latest;
  while (scanner.Next(e)) {
    ++check.entries;
    // A later entry replaces an earlier one for the same record: two entries for record 5 add 2 to
    // entries but at most 1 to contacts.
    latest[e.record] = e;
  }
  if (scanner.damaged()) {
    check.ok = false;
    check.fault = scanner.fault();
  }
  check.torn = scanner.torn();
  // The division drops a partial last record: 450 bytes hold 2 records of 200, so an entry for
  // record 3 counts as stale.
  const std::size_t records = log_image.size() / kRecordLength;
  for (const auto& [record, entry] : latest) {
    // An entry with no fields supersedes older ones, yet counts neither as a contact nor as stale.
    if (entry.count == 0) continue;
    ++check.contacts;
    check.fields += entry.count;
    if (log_image.empty()) continue;
    LogRecord stored{};
    if (static_cast<std::size_t>(record) > records) {
      ++check.stale;
      continue;
    }
    std::memcpy(stored.data(), log_image.data() + (record - 1) * kRecordLength, kRecordLength);
    if (StampOf(stored) != entry.stamp) ++check.stale;
  }
  return check;
}

CompanionCheck CheckCompanionFile(const std::string& path, const std::string& log_path) {
  auto read = [](const std::string& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  };
  std::string image, log;
  if (!read(path, image)) {
    CompanionCheck check;
    check.ok = false;
    check.fault = "cannot read " + path;
    return check;
  }
  if (!log_path.empty() && !read(log_path, log)) {
    CompanionCheck check;
    check.ok = false;
    check.fault = "cannot read " + log_path;
    return check;
  }
  return CheckCompanionImage(image, log);
}

}  // namespace kesto::logdata
