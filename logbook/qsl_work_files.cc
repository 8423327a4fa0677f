/*
 * Applies a batch of QSL changes in two passes over the same callback. The first edits a copy of
 * the request index on disk, the second a set of counters in memory that is written out once, so
 * the changes themselves go to neither live file.
 */
#include "logbook/qsl_work_files.h"

#include "index/idx.h"
#include "logbook/qsl_delta.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/log_replacement.h"
#include "platform/files/file_replacement.h"

namespace kesto::logbook {

bool WriteQslWorkFiles(std::size_t count, const std::function<QslChange(std::size_t)>& change,
                       std::string& error) {
  {
    platform::WorkFile requests(logdata::kReplacementPairs[2].work);
    if (!platform::CopyFileInto(kQslIndexFileName, requests) || !requests.Finish(true, &error)) {
      if (error.empty()) error = "cannot copy QSL.IDX";
      return false;
    }
    // IdxOpen works from a path, so the copy has to be finished first. The edits then come after
    // that Finish, which is why the file is synced again below.
    index::IdxOpen(requests.path().c_str(), 0, kQslIndexSlot);
    for (std::size_t i = 0; i < count; ++i) {
      const QslChange c = change(i);
      ApplyQslIndexDelta(c.contact, c.record, c.old_bits, c.new_bits);
    }
    index::IdxClose(kQslIndexSlot);
    platform::FileError failure;
    if (!platform::SyncFile(requests.path(), &failure)) {
      error = failure.Message();
      return false;
    }
  }
  QslCounters counters = ReadQslCounters();
  for (std::size_t i = 0; i < count; ++i) {
    const QslChange c = change(i);
    ApplyQslDelta(counters, c.contact, c.old_bits, c.new_bits, c.new_contact);
  }
  platform::WorkFile stats(logdata::kReplacementPairs[3].work);
  const auto bytes = EncodeQslCounters(counters);
  stats.Append(bytes.data(), bytes.size());
  return stats.Finish(true, &error);
}

}  // namespace kesto::logbook
