#ifndef KESTO_VANDRELL_SETUP_FILES_H_
#define KESTO_VANDRELL_SETUP_FILES_H_

#include <string_view>

#include "index/log_index.h"

namespace kesto::vandrell {

// The files of the current directory that the setup program handles (names
// match without regard to case).
inline constexpr std::string_view kLogFile = "KESTO.DAT";
inline constexpr std::string_view kLogIndex = "KESTO.IDX";
inline constexpr std::string_view kQslStatsFile = "KESTO.QSL";
inline constexpr std::string_view kQslIndex = "QSL.IDX";
inline constexpr std::string_view kScratchIndex = "SCRATCH.IDX";
inline constexpr std::string_view kConversionWork = "Scratch";

// Record lengths of the log and of the QSL statistics file.
inline constexpr std::size_t kLogRecordLength = 200;
inline constexpr std::size_t kQslRecordLength = 512;

// Index slots as the setup program numbers them.
inline constexpr int kNewLogSlot = index::kSetupNewLogSlot;
inline constexpr int kRebuildSlot = index::kSetupRebuildSlot;
inline constexpr int kScratchSlot = index::kSetupScratchSlot;

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_SETUP_FILES_H_
