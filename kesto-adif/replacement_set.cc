/*
 * Writes the companion's work file and swaps the finished work files in for the log's own,
 * cleaning up only when a failed swap has nothing left to finish.
 */
#include "kesto-adif/replacement_set.h"

#include <vector>

#include "logdata/log_replacement.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"

namespace kesto::adif {

bool RemoveReplacementWorkFiles() {
  for (const auto& pair : logdata::kReplacementPairs) platform::DeleteFile(pair.work);
  platform::DeleteFile(logdata::kCompanionWorkName);
  // The constant false lets a failing caller clean up and report in one return statement, as
  // PutWorkFilesInPlace does.
  return false;
}

bool WriteCompanionWork(const logdata::Companion& companion,
                        std::span<const std::string_view> entries, std::string& error) {
  // The header goes in only when there are no valid bytes to carry over; otherwise this part is
  // empty.
  const std::string header =
      companion.valid_bytes().empty() ? logdata::CompanionHeader() : std::string();
  std::vector<std::string_view> parts{header, companion.valid_bytes()};
  parts.insert(parts.end(), entries.begin(), entries.end());
  return logdata::WriteCompanionWorkFile(parts, error);
}

bool WriteCompanionWork(const logdata::Companion& companion, std::string_view entries,
                        std::string& error) {
  return WriteCompanionWork(companion, std::span<const std::string_view>(&entries, 1), error);
}

bool PutWorkFilesInPlace(logbook::Logbook& book, bool with_companion, std::string& error) {
  if (book.ReplaceFiles(&error, with_companion)) return true;
  // An intent file still present means the swap is due to be finished at the next start, which
  // needs the remaining work files, so they are kept.
  if (platform::FileExists(logdata::kIntentFileName)) {
    error = "the new log files could not all be put in place (" + error +
            "); KESTO, VANDRELL or kesto-adif finish that when they next start";
    return false;
  }
  error = "the new log files could not be put in place: " + error;
  return RemoveReplacementWorkFiles();
}

}  // namespace kesto::adif
