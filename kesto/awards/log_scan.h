#ifndef KESTO_AWARDS_LOG_SCAN_H_
#define KESTO_AWARDS_LOG_SCAN_H_

// The award windows' pass over the log: every stored contact (records 2 to
// the record count, in record order, deleted ones too, as labels and reports
// also read them) whose mode is in the chosen class, with the fields the
// awards use taken from its stored image.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kesto/awards/mode_class.h"
#include "logdata/log_file.h"

namespace kesto::awards {

// One contact as the scan hands it on. The views point into the stored image
// and hold until the visit returns.
struct ScannedContact {
  std::int32_t number = 0;
  const logdata::LogRecord* stored = nullptr;  // the disk image
  std::string_view call;                       // Call up to its NUL, trailing blanks removed
  std::string_view qth;                        // Qth likewise
  std::string_view date;                       // Date "mmddyy" likewise
  double khz = 0;                              // Freq as ReadRecord gives it (normalised)
  int band = 0;                                // BandIndex of khz
  bool confirmed = false;                      // "Rcvd QSL"
};

// Records between two progress reports; the first and the last record are
// always reported.
inline constexpr std::int32_t kScanProgressStep = 4096;

// Reads the log sequentially in blocks (as many reads as a form's progress
// line can keep up with) instead of one read a record. A stored legacy Date
// or Time goes through ReadRecord, which converts it and writes it back.
// `visit` may write the record it is given back through `log`.
class LogScan {
 public:
  using Progress = std::function<void(std::int32_t number, std::int32_t total)>;
  using Visit = std::function<void(const ScannedContact&)>;

  // REQUIRES: `log` is open on the file named `file_name`.
  explicit LogScan(logdata::LogFile& log, std::string_view file_name = logdata::kLogFileName)
      : log_(log), file_name_(file_name) {}

  void Run(ModeClass mode_class, const Progress& progress, const Visit& visit);

 private:
  logdata::LogFile& log_;
  std::string file_name_;
};

// A text field of a stored or memory image up to its NUL, trailing blanks
// removed.
std::string_view TrimmedText(const logdata::LogRecord& record, logdata::TextField field);

}  // namespace kesto::awards

#endif  // KESTO_AWARDS_LOG_SCAN_H_
