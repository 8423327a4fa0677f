#ifndef KESTO_KESTO_ADIF_LOG_EXPORT_H_
#define KESTO_KESTO_ADIF_LOG_EXPORT_H_

// kesto-adif export: the log of the current directory as an ADI file.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "adif/contact_adif.h"
#include "kesto-adif/upload_status.h"

namespace kesto::adif {

// The header's time stamp, "YYYYMMDD HHMMSS" in UTC.
std::string CreatedTimestamp();

// Which live contacts an export writes: all, or those from a moment on
// (minutes since 1970, UTC; contacts without a date are left out), or those
// not marked as uploaded to a service (upload_status.h), or both.
struct ExportSelection {
  std::optional<long> since_minutes;
  std::optional<UploadService> not_uploaded;
};

// How an export is made: blocks of `block_records` records formatted on
// `threads` threads (0: one a processor, up to 8), written in log order.
// Every plan gives the same bytes.
struct ExportPlan {
  unsigned threads = 0;
  std::int32_t block_records = 8192;  // about 1.9 MB of ADI
  // For a file flushed to disk at the end: each block is handed to the disk
  // as it is written, so the disk works while the rest is formatted.
  bool start_writeback = false;
};

// Writes the ADI text of KESTO.DAT in the current directory to `fd`: the
// header, then one record per live contact in log order. Returns the counts;
// sets `error` (and writes nothing more) when the log cannot be read.
ExportCounts ExportLog(int fd, std::string& error, const ExportSelection& selection = {},
                       const ExportPlan& plan = {});

// The export into the file `path`: written whole beside it, flushed to disk
// and renamed over it, so that a failure leaves an earlier file as it was.
ExportCounts ExportLogToFile(const std::string& path, std::string& error,
                             const ExportSelection& selection = {}, const ExportPlan& plan = {});

}  // namespace kesto::adif

#endif  // KESTO_KESTO_ADIF_LOG_EXPORT_H_
