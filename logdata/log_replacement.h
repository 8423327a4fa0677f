#ifndef KESTO_LOGDATA_LOG_REPLACEMENT_H_
#define KESTO_LOGDATA_LOG_REPLACEMENT_H_

// Replacing the four files of a log as one: KESTO.DAT, KESTO.IDX, QSL.IDX and
// KESTO.QSL belong together (the indexes name record numbers of the log, the
// statistics count its contacts), so the maintenance run builds all four new
// ones beside the old and a kill or a power cut at any moment must leave
// either the old set or the new one.
//
// The intent file KESTO.MNT
// =========================
//
// Written (as KESTO.MN$, fsynced, then renamed) only when the four work files
// are complete and fsynced; removed after the last of them has been renamed
// over its target. While it exists, the renames it names are due: KESTO and
// VANDRELL finish them when they start, before they open anything.
//
// A text file of six lines, each ending with CR LF (LF alone is accepted):
//
//   line  text                              meaning
//   ----  --------------------------------  ------------------------------
//      1  "KESTO REPLACE 1"                 the format and its version
//    2-5  WORK " " TARGET " " SIZE          a work file, the file it
//                                           replaces, the work file's size
//                                           in bytes (decimal)
//      6  "END"                             the file is complete
//
// Lines 2 to 5 name, in this order, the pairs of kReplacementPairs:
// KESTO.DDD KESTO.DAT, SCRATCH.IDX KESTO.IDX, QSL.DDD QSL.IDX and KESTOQSL.DDD
// KESTO.QSL (names compared without regard to case). Any other pair, a size
// that is not a decimal number, a missing END or anything after it makes the
// file damaged: then nothing is renamed.
//
// A log with a companion file (log_companion.h) replaces it in the same set:
// then line 1 is "KESTO REPLACE 2" and a fifth pair, KESTOADX.DDD KESTO.ADX,
// follows the four (seven lines in all). The companion is renamed last.
//
// Finishing is idempotent: for each pair in order, a work file that still
// exists must have the size recorded and is renamed over its target; a work
// file already gone must have left a target of the recorded size.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::logdata {

inline constexpr std::string_view kIntentFileName = "KESTO.MNT";
inline constexpr std::string_view kIntentWorkName = "KESTO.MN$";

struct ReplacementPair {
  std::string_view work;
  std::string_view target;
};
inline constexpr std::array<ReplacementPair, 4> kReplacementPairs = {{
    {"KESTO.DDD", "KESTO.DAT"},
    {"SCRATCH.IDX", "KESTO.IDX"},
    {"QSL.DDD", "QSL.IDX"},
    {"KESTOQSL.DDD", "KESTO.QSL"},
}};

// The sizes of the four work files, in the order of kReplacementPairs.
using ReplacementSizes = std::array<std::int64_t, 4>;

inline constexpr ReplacementPair kCompanionPair = {"KESTOADX.DDD", "KESTO.ADX"};

// The text of an intent file for `sizes` (and the companion's work file).
std::string EncodeIntent(const ReplacementSizes& sizes,
                         std::optional<std::int64_t> companion = std::nullopt);
// The sizes an intent file records; nothing (and *why) when it is damaged.
// `companion` (when given) receives the fifth pair's size, or nothing.
std::optional<ReplacementSizes> DecodeIntent(std::string_view text, std::string* why,
                                             std::optional<std::int64_t>* companion = nullptr);

// REQUIRES: the four work files exist, complete and fsynced (and the
// companion's, when `with_companion`). Writes the intent file, renames them
// and removes the intent file. Files that are symbolic links stay links (the
// files they lead to are replaced); when they do not all lead into one
// directory nothing is done and *error names them. False with *error when a
// step fails; whatever was renamed then stays due in the intent file.
bool ReplaceLogFiles(std::string* error, bool with_companion = false);

enum class FinishResult {
  kNothingDue,  // no intent file
  kFinished,    // an interrupted replacement was completed
  kDamaged,     // the intent file or the files do not agree: nothing renamed
};
// Completes a replacement that a kill interrupted. On kDamaged, *error says
// why (the intent file is left for the operator to look at).
FinishResult FinishLogReplacement(std::string* error);

// The start-up of KESTO and VANDRELL, before they open any log file: finishes
// a replacement that was interrupted. False, after saying why on standard
// error, when the intent file and the files disagree: the program must not
// open a log that may be a mixture of old and new files.
bool FinishReplacementAtStart();

// For tests: called with 0, 1, 2, ... at each step of ReplaceLogFiles (after
// the intent file is in place, after each rename, after its removal), so a
// test can kill the process there. nullptr: none.
using ReplacementStepHook = void (*)(int step);
void SetReplacementStepHook(ReplacementStepHook hook);

}  // namespace kesto::logdata

#endif  // KESTO_LOGDATA_LOG_REPLACEMENT_H_
