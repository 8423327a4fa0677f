#ifndef KESTO_LOGDATA_COMPANION_CHECK_H_
#define KESTO_LOGDATA_COMPANION_CHECK_H_

// The integrity check of a companion file (log_companion.h), shared by the
// tests and `idxtool check KESTO.ADX`: every entry's size, checksum, record
// number and fields, and, given the log, which entries are still a
// contact's own.

#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::logdata {

struct CompanionCheck {
  bool ok = true;
  std::string fault;  // the first fault, with its byte offset
  bool torn = false;  // a torn last entry (not a fault: the next writer cuts it)
  long entries = 0;   // valid entries
  long contacts = 0;  // distinct record numbers
  long fields = 0;    // fields of the latest entries
  long stale = 0;     // latest entries whose record is gone or not stamped so
};

// Checks the image; with `log_image` (KESTO.DAT's bytes, may be empty: not
// compared) also counts the stale entries.
CompanionCheck CheckCompanionImage(std::string_view image, std::string_view log_image = {});

// Reads the file at `path` (and the log at `log_path` when not empty).
CompanionCheck CheckCompanionFile(const std::string& path, const std::string& log_path = {});

// True when `image` starts as a companion file does.
bool LooksLikeCompanion(std::string_view image);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_COMPANION_CHECK_H_
