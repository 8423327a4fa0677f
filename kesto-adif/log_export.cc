#include "kesto-adif/log_export.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "adif/adif_text.h"
#include "adif/contact_time.h"
#include "kesto-adif/log_files.h"
#include "logdata/control_record.h"
#include "logdata/log_companion.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/devices/in_parallel.h"
#include "platform/devices/ordered_blocks.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_replacement.h"

#ifndef KESTO_VERSION
#define KESTO_VERSION "0"
#endif

namespace kesto::adif {
namespace {

// Formatting threads at most: past them the writes set the pace.
constexpr unsigned kMostThreads = 8;

bool WriteAll(int fd, std::string_view bytes) {
  return platform::WriteAll(fd, bytes.data(), bytes.size());
}

void HeaderField(std::string& out, std::string_view name, std::string_view value) {
  AppendField(out, name, value, "\r\n");
}

}  // namespace

std::string CreatedTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &utc);
  return text;
}

namespace {

bool Selected(const ExportSelection& selection, const logdata::LogRecord& contact,
              const logdata::CompanionFields& extra) {
  if (selection.not_uploaded && Uploaded(*selection.not_uploaded, extra)) return false;
  if (!selection.since_minutes) return true;
  bool has_time = false;
  const std::optional<long> minutes =
      MinutesOfStored(logdata::TrimBoth(logdata::GetText(contact, logdata::field::Date)),
                      logdata::TrimBoth(logdata::GetText(contact, logdata::field::Time)), has_time);
  return minutes && *minutes >= *selection.since_minutes;
}

// What the records of every block are read from.
struct ExportSource {
  const StoredLog& log;
  const logdata::Companion& companion;
  const ExportSelection& selection;
  std::string_view station;
};

// The ADI records of the log's records first to last (both included) appended
// to `out`, what they were counted as `sum`.
void FormatRecords(const ExportSource& source, std::int32_t first, std::int32_t last,
                   std::string& out, ExportCounts& sum) {
  // Counted apart and added at the end: the counts of the blocks sit side by
  // side, and other threads count theirs.
  ExportCounts counts;
  // Room for the usual record (about 233 bytes) at once, not grown by halves.
  out.reserve(out.size() + static_cast<std::size_t>(last - first + 1) * 256);
  logdata::LogRecord scratch;
  for (std::int32_t n = first; n <= last; ++n) {
    if (source.log.Deleted(n)) {
      ++counts.deleted;
      continue;
    }
    const logdata::CompanionFields extra = source.companion.HasEntry(n)
                                               ? source.companion.Find(n, source.log.Record(n))
                                               : logdata::CompanionFields();
    const logdata::LogRecord& contact = source.log.Contact(n, scratch);
    if (!Selected(source.selection, contact, extra)) {
      ++counts.not_selected;
      continue;
    }
    AppendAdifRecord(contact, source.station, extra, out, counts);
  }
  sum = counts;
}

void AddCounts(ExportCounts& sum, const ExportCounts& block) {
  sum.contacts += block.contacts;
  sum.deleted += block.deleted;
  sum.inexact += block.inexact;
  sum.date_not_a_date += block.date_not_a_date;
  sum.time_not_a_time += block.time_not_a_time;
  sum.freq_not_a_number += block.freq_not_a_number;
  sum.mode_without_adif += block.mode_without_adif;
  sum.not_selected += block.not_selected;
}

unsigned ThreadsOf(const ExportPlan& plan) {
  if (plan.threads != 0) return plan.threads;
  // The writing thread waits on the disk; formatting takes the processors
  // this process may run on.
  return std::clamp(platform::UsableProcessors(), 1u, kMostThreads);
}

}  // namespace

ExportCounts ExportLog(int fd, std::string& error, const ExportSelection& selection,
                       const ExportPlan& plan) {
  ExportCounts counts;
  platform::LogLock lock;  // taken only to finish an interrupted replacement
  if (!FinishInterruptedReplacement(lock, error)) return counts;
  StoredLog log;
  // Each formatting thread brings in the pages of its own blocks.
  if (!log.Open(error, logdata::MappedLog::Fill::kOnRead)) return counts;
  // A damaged companion still gives the entries before the damage; the
  // export goes on with them and says so.
  logdata::Companion companion;
  std::string companion_error;
  if (!companion.Load(companion_error) && !companion.damaged()) {
    error = companion_error;
    return counts;
  }
  if (companion.damaged())
    std::fprintf(stderr, "kesto-adif: %s; the fields after it are not exported\n",
                 companion_error.c_str());

  const logdata::LogRecord control = log.Record(1);
  const std::string station = logdata::UserCallBlank(control)
                                  ? std::string()
                                  : logdata::TrimBoth(logdata::UserCallText(control));
  std::string header;
  // The free text must hold no "<": readers take the first one as the start
  // of the header's fields.
  header += "KESTO log";
  if (!station.empty()) header += " of " + AsciiOf(station);
  header += ", exported by kesto-adif\r\n";
  HeaderField(header, "ADIF_VER", "3.1.4");
  HeaderField(header, "PROGRAMID", "KESTO");
  HeaderField(header, "PROGRAMVERSION", KESTO_VERSION);
  HeaderField(header, "CREATED_TIMESTAMP", CreatedTimestamp());
  header += "<EOH>\r\n";
  if (!WriteAll(fd, header)) {
    error = std::string("cannot write the ADIF output: ") + std::strerror(errno);
    return counts;
  }

  // Blocks of records are formatted apart and written in log order.
  const ExportSource source{log, companion, selection, station};
  const std::int32_t contacts = log.RecordCount() - 1;
  const std::int32_t per_block = std::max<std::int32_t>(1, plan.block_records);
  const std::size_t blocks =
      contacts <= 0 ? 0 : static_cast<std::size_t>((contacts - 1) / per_block + 1);
  std::vector<ExportCounts> block_counts(blocks);
  const auto make = [&](std::size_t block, std::string& text) {
    const std::int32_t first = 2 + static_cast<std::int32_t>(block) * per_block;
    const std::int32_t last = static_cast<std::int32_t>(
        std::min<std::int64_t>(log.RecordCount(), std::int64_t{first} + per_block - 1));
    text.clear();
    FormatRecords(source, first, last, text, block_counts[block]);
  };
  int write_error = 0;
  off_t at = static_cast<off_t>(header.size());
  const auto take = [&](std::size_t, std::string& text) {
    if (!WriteAll(fd, text)) {
      write_error = errno;
      return false;
    }
    // Only a start: the final fsync says whether the bytes reached the disk.
    if (plan.start_writeback)
      sync_file_range(fd, at, static_cast<off_t>(text.size()), SYNC_FILE_RANGE_WRITE);
    at += static_cast<off_t>(text.size());
    return true;
  };
  const bool written = platform::MakeInOrder<std::string>(blocks, ThreadsOf(plan), make, take);
  for (const ExportCounts& c : block_counts) AddCounts(counts, c);
  if (!written) error = std::string("cannot write the ADIF output: ") + std::strerror(write_error);
  return counts;
}

ExportCounts ExportLogToFile(const std::string& path, std::string& error,
                             const ExportSelection& selection, const ExportPlan& plan) {
  platform::WorkFile work = platform::WorkFile::Beside(path, ".kesto-adif.tmp");
  if (!work.ok()) {
    error = work.error().Message();
    return {};
  }
  ExportPlan to_disk = plan;
  to_disk.start_writeback = true;
  ExportCounts counts = ExportLog(work.fd(), error, selection, to_disk);
  if (error.empty() && !work.CommitOver(path)) error = work.error().Message();
  return counts;
}

}  // namespace kesto::adif
