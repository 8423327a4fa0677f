#ifndef KESTO_ADIF_LOG_EXPORT_H_
#define KESTO_ADIF_LOG_EXPORT_H_

// kesto-adif export: the log of the current directory as an ADI file.

#include <cstdio>
#include <string>

#include "adif/contact_adif.h"

namespace kesto::adif {

// The header's time stamp, "YYYYMMDD HHMMSS" in UTC.
std::string CreatedTimestamp();

// Writes the ADI text of KESTO.DAT in the current directory to `fd`: the
// header, then one record per live contact in log order. Returns the counts;
// sets `error` (and writes nothing more) when the log cannot be read.
ExportCounts ExportLog(int fd, std::string& error);

// The export into the file `path`: written whole beside it, flushed to disk
// and renamed over it, so that a failure leaves an earlier file as it was.
ExportCounts ExportLogToFile(const std::string& path, std::string& error);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_LOG_EXPORT_H_
