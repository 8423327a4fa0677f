#ifndef KESTO_MAINT_MAINT_RUN_H_
#define KESTO_MAINT_MAINT_RUN_H_

// The maintenance run: purges the deleted contacts and those without a call,
// puts the rest in date and time order and rebuilds the log's indexes and QSL
// statistics, in three passes over work files:
//
//   pass 1  KESTO.DAT -> SCRATCH, one sort line per kept record (sort_line.h)
//           KLAVEN sorts SCRATCH in place; its exit status and line count
//           are checked
//   pass 2  SCRATCH + KESTO.DAT -> KESTO.DDD, the records in their new order,
//           text fields in stored form, Name and Qth capitalised
//   pass 3  KESTO.DDD -> SCRATCH.IDX (the log keys and the end markers),
//           QSL.DDD (the new QSL.IDX) and KESTOQSL.DDD (the new KESTO.QSL)
//
// Then the four work files replace KESTO.DAT, KESTO.IDX, QSL.IDX and
// KESTO.QSL as one set (logdata/log_replacement.h). Until then nothing of the
// log is written: legacy dates and times are converted in the new image only.
// Any failure (KLAVEN, a full disk, a write error) removes the work files and
// leaves the old files as they were.
//
// REQUIRES: the caller has closed KESTO.DAT and KESTO.IDX (slot 0) and opens
// them afresh afterwards, whatever the outcome.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::maint {

// The form's progress lines (14 to 16).
class MaintProgress {
 public:
  virtual ~MaintProgress() = default;
  virtual void Show(int line, std::string_view text) = 0;
  virtual void Clear(int line) = 0;
};

inline constexpr int kProgressPassLine = 14;
inline constexpr int kProgressDetailLine = 15;
inline constexpr int kProgressCountLine = 16;

struct MaintSettings {
  // The sort utility's path; nothing: platform::FindKlaven().
  std::optional<std::string> klaven;
  // Free bytes on the log's file system; empty: asked of the system.
  std::function<std::optional<std::int64_t>()> free_bytes;
};

struct MaintOutcome {
  bool replaced = false;  // the new files are in place
  std::string message;    // why not, for the message box
  std::string title;      // its title
  std::int32_t records = 0;  // records of the new log, the control record included
  std::int32_t purged = 0;   // logically deleted contacts removed for good
  // The replacement was begun but not finished: the files are a mixture
  // until the intent file is carried out, which the next start does.
  bool pending = false;
};

MaintOutcome RunMaintenance(MaintProgress& progress, const MaintSettings& settings = {});

// Removes the work files of a run that nobody holds: after a failure, and
// those a killed run left (before a run and when KESTO starts, once an
// interrupted replacement is finished).
void RemoveWorkFiles();

}  // namespace kesto::maint

#endif  // KESTO_MAINT_MAINT_RUN_H_
