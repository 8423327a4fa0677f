#include "kesto-adif/log_export.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "adif/adif_text.h"
#include "adif/contact_time.h"
#include "kesto-adif/log_files.h"
#include "logdata/control_record.h"
#include "logdata/log_companion.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_replacement.h"

#ifndef KESTO_VERSION
#define KESTO_VERSION "0"
#endif

namespace kesto::adif {
namespace {

constexpr std::size_t kFlushAt = 1 << 20;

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

}  // namespace

ExportCounts ExportLog(int fd, std::string& error, const ExportSelection& selection) {
  ExportCounts counts;
  platform::LogLock lock;  // taken only to finish an interrupted replacement
  if (!FinishInterruptedReplacement(lock, error)) return counts;
  StoredLog log;
  if (!log.Open(error)) return counts;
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
  std::string out;
  out.reserve(kFlushAt + 4096);
  // The free text must hold no "<": readers take the first one as the start
  // of the header's fields.
  out += "KESTO log";
  if (!station.empty()) out += " of " + AsciiOf(station);
  out += ", exported by kesto-adif\r\n";
  HeaderField(out, "ADIF_VER", "3.1.4");
  HeaderField(out, "PROGRAMID", "KESTO");
  HeaderField(out, "PROGRAMVERSION", KESTO_VERSION);
  HeaderField(out, "CREATED_TIMESTAMP", CreatedTimestamp());
  out += "<EOH>\r\n";

  logdata::LogRecord scratch;
  for (std::int32_t n = 2; n <= log.RecordCount(); ++n) {
    if (log.Deleted(n)) {
      ++counts.deleted;
      continue;
    }
    const logdata::CompanionFields extra = companion.Find(n, log.Record(n));
    const logdata::LogRecord& contact = log.Contact(n, scratch);
    if (!Selected(selection, contact, extra)) {
      ++counts.not_selected;
      continue;
    }
    AppendAdifRecord(contact, station, extra, out, counts);
    if (out.size() >= kFlushAt) {
      if (!WriteAll(fd, out)) {
        error = std::string("cannot write the ADIF output: ") + std::strerror(errno);
        return counts;
      }
      out.clear();
    }
  }
  if (!WriteAll(fd, out))
    error = std::string("cannot write the ADIF output: ") + std::strerror(errno);
  return counts;
}

ExportCounts ExportLogToFile(const std::string& path, std::string& error,
                             const ExportSelection& selection) {
  platform::WorkFile work = platform::WorkFile::Beside(path, ".kesto-adif.tmp");
  if (!work.ok()) {
    error = work.error().Message();
    return {};
  }
  ExportCounts counts = ExportLog(work.fd(), error, selection);
  if (error.empty() && !work.CommitOver(path)) error = work.error().Message();
  return counts;
}

}  // namespace kesto::adif
