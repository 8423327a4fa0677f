#include "kesto-adif/replacement_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "index/idx.h"
#include "logbook/qsl_delta.h"
#include "logdata/log_replacement.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"

namespace kesto::adif {

bool CopyFile(std::string_view from, platform::WorkFile& to) {
  const std::optional<std::string> path = platform::FindFile(from);
  if (!path) return false;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) to.Append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

bool RemoveReplacementWorkFiles() {
  for (const auto& pair : logdata::kReplacementPairs) platform::DeleteFile(pair.work);
  platform::DeleteFile(logdata::kCompanionWorkName);
  return false;
}

bool WriteQslIndexWorkFile(const std::function<void()>& apply, std::string& error) {
  platform::WorkFile requests(logdata::kReplacementPairs[2].work);
  if (!CopyFile(logbook::kQslIndexFileName, requests) || !requests.Finish(true, &error)) {
    if (error.empty()) error = "cannot copy QSL.IDX";
    return false;
  }
  index::IdxOpen(requests.path().c_str(), 0, logbook::kQslIndexSlot);
  apply();
  index::IdxClose(logbook::kQslIndexSlot);
  platform::FileError failure;
  if (!platform::SyncFile(requests.path(), &failure)) {
    error = failure.Message();
    return false;
  }
  return true;
}

bool WriteQslStatsWorkFile(const logbook::QslCounters& counters, std::string& error) {
  platform::WorkFile stats(logdata::kReplacementPairs[3].work);
  const auto bytes = logbook::EncodeQslCounters(counters);
  stats.Append(bytes.data(), bytes.size());
  return stats.Finish(true, &error);
}

bool WriteCompanionWork(const logdata::Companion& companion, std::string_view entries,
                        std::string& error) {
  const std::string header =
      companion.valid_bytes().empty() ? logdata::CompanionHeader() : std::string();
  return logdata::WriteCompanionWorkFile({header, companion.valid_bytes(), entries}, error);
}

bool PutWorkFilesInPlace(logbook::Logbook& book, bool with_companion, std::string& error) {
  if (book.ReplaceFiles(&error, with_companion)) return true;
  if (platform::FileExists(logdata::kIntentFileName)) {
    error = "the new log files could not all be put in place (" + error +
            "); KESTO, VANDRELL or kesto-adif finish that when they next start";
    return false;
  }
  error = "the new log files could not be put in place: " + error;
  return RemoveReplacementWorkFiles();
}

}  // namespace kesto::adif
