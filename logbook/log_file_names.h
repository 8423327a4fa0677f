#ifndef KESTO_LOGBOOK_LOG_FILE_NAMES_H_
#define KESTO_LOGBOOK_LOG_FILE_NAMES_H_

// Every file of a log directory, by the name the programs give it (found on
// the disk without regard to case, platform/files/file_names.h):
//
//   KESTO.DAT   the log: control record and contacts (logdata/log_record.h)
//   KESTO.IDX   the log index: call, name and QTH keys (index/log_keys.h)
//   QSL.IDX     calls with an outstanding QSL request (logbook/qsl_delta.h)
//   KESTO.QSL   the QSL statistics counters (logbook/qsl_stats_file.h)
//   KESTO.ADD   the add intent: an add of contacts under way (add_intent.h)
//   KESTO.MNT   the replacement intent of the four files, and KESTO.MN$ its
//               work name (logdata/log_replacement.h)
//   KESTO.DDD, SCRATCH.IDX, QSL.DDD, KESTOQSL.DDD
//               the work files of the four while they are made anew
//               (logdata::kReplacementPairs)

#include <string_view>

#include "logdata/log_file.h"
#include "logdata/log_replacement.h"

namespace kesto::logbook {

inline constexpr std::string_view kLogFileName = logdata::kLogFileName;
inline constexpr std::string_view kLogIndexFileName = "KESTO.IDX";
inline constexpr std::string_view kQslIndexFileName = "QSL.IDX";
inline constexpr std::string_view kQslStatsFileName = "KESTO.QSL";
inline constexpr std::string_view kAddIntentFileName = "KESTO.ADD";
inline constexpr std::string_view kReplacementIntentFileName = logdata::kIntentFileName;
inline constexpr std::string_view kReplacementIntentWorkName = logdata::kIntentWorkName;

}  // namespace kesto::logbook

#endif  // KESTO_LOGBOOK_LOG_FILE_NAMES_H_
