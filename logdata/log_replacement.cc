/*
 * Swaps a finished set of work files in for the log's files, with an intent file recording the
 * work still due. ReplaceLogFiles measures the work files, puts the intent in place and calls
 * Finish for the renames; FinishLogReplacement decodes an intent left behind and calls the same
 * Finish. Until the intent is in place a failure leaves the targets untouched; after that the
 * remaining renames can be taken up again at the next start. Sizes, intent lines and renames are
 * matched by index, in the order PairsOf gives.
 */
#include "logdata/log_replacement.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/log_lock.h"

namespace kesto::logdata {
namespace {

constexpr std::string_view kHeading = "KESTO REPLACE 1";
constexpr std::string_view kHeadingWithCompanion = "KESTO REPLACE 2";
constexpr std::string_view kEnd = "END";

ReplacementStepHook g_step_hook = nullptr;

void Step(int step) {
  if (g_step_hook != nullptr) g_step_hook(step);
}

// Gives nothing both when the file is not found and when stat fails. Finish relies on this: an
// absent target compares unequal to any recorded size, so it counts as a mismatch.
std::optional<int64_t> SizeOf(std::string_view name) {
  std::optional<std::string> path = platform::FindFile(name);
  struct stat st;
  if (!path || stat(path->c_str(), &st) != 0) return std::nullopt;
  return st.st_size;
}

// The log's files that are symbolic links, when they do not all lead into
// one directory (then the four new files could not be renamed together).
std::string LinksApart(const std::vector<ReplacementPair>& pairs) {
  std::string links;
  std::string directory;
  bool apart = false;
  for (const ReplacementPair& pair : pairs) {
    const std::string name = platform::NameForWrite(pair.target);
    const std::string real = platform::ReplacementTarget(name);
    // The directory keeps its final slash. For a name without a slash rfind gives npos, npos + 1
    // wraps to 0, and the directory is empty.
    const std::string dir = real.substr(0, real.rfind('/') + 1);
    if (real != name) links += (links.empty() ? "" : ", ") + std::string(pair.target);
    // Comparing each directory with the one before is enough, since if any two differ, some
    // neighbours differ too. The first pair has no predecessor and is skipped.
    if (&pair != &pairs[0] && dir != directory) apart = true;
    directory = dir;
  }
  return apart && !links.empty() ? links : std::string();
}

// The renames still due for `sizes`, in order; the intent file goes last.
// The four pairs, and the companion's after them when there is one.
std::vector<ReplacementPair> PairsOf(bool with_companion) {
  std::vector<ReplacementPair> pairs(kReplacementPairs.begin(), kReplacementPairs.end());
  if (with_companion) pairs.push_back(kCompanionPair);
  return pairs;
}

bool Finish(const ReplacementSizes& four, std::optional<int64_t> companion,
            std::string* error) {
  const std::vector<ReplacementPair> pairs = PairsOf(companion.has_value());
  // Built in step with pairs: the companion's size is added exactly when PairsOf adds its pair, so
  // sizes[i] belongs to pairs[i].
  std::vector<int64_t> sizes(four.begin(), four.end());
  if (companion) sizes.push_back(*companion);
  for (size_t i = 0; i < pairs.size(); ++i) {
    const ReplacementPair& pair = pairs[i];
    // A work file still present means its rename is due. If a run stopped after two renames, the
    // first two pairs pass by the size of their targets and the loop renames from the third on.
    if (std::optional<int64_t> work = SizeOf(pair.work)) {
      if (*work != sizes[i]) {
        *error = std::string(pair.work) + " is not the size " + std::string(kIntentFileName) +
                 " records";
        return false;
      }
      // KESTO.DAT keeps this process's lock across the rename.
      if (!platform::ReplaceLogFile(pair.work, pair.target)) {
        *error = "cannot rename " + std::string(pair.work) + ": " + std::strerror(errno);
        return false;
      }
    } else if (SizeOf(pair.target) != sizes[i]) {
      *error = std::string(pair.work) + " is gone but " + std::string(pair.target) +
               " is not the size " + std::string(kIntentFileName) + " records";
      return false;
    }
    Step(static_cast<int>(i) + 1);
  }
  platform::FileError failure;
  // Removed only after the loop has gone through every pair: without the intent file, a later
  // start would find nothing due and leave the remaining work files where they are.
  if (!platform::DeleteFile(kIntentFileName)) {
    *error = "cannot remove " + std::string(kIntentFileName) + ": " + std::strerror(errno);
    return false;
  }
  if (!platform::SyncDirectoryOf(kIntentFileName, &failure)) {
    *error = failure.Message();
    return false;
  }
  // Without a companion the steps run 0 for the intent, 1 to 4 for the renames and 5 here; with
  // one, this step is 6.
  Step(static_cast<int>(pairs.size()) + 1);
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A newline at the very end adds no empty line, but a blank line after it does: "END", CR LF, CR
  // LF gives "END" and "", which DecodeIntent rejects because the last line is not END.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string EncodeIntent(const ReplacementSizes& sizes, std::optional<int64_t> companion) {
  std::string text(companion ? kHeadingWithCompanion : kHeading);
  text += "\r\n";
  // For a log of two records the first of these lines is "KESTO.DDD KESTO.DAT 400".
  for (size_t i = 0; i < kReplacementPairs.size(); ++i) {
    text += std::string(kReplacementPairs[i].work) + " " + std::string(kReplacementPairs[i].target) +
            " " + std::to_string(sizes[i]) + "\r\n";
  }
  if (companion) {
    text += std::string(kCompanionPair.work) + " " + std::string(kCompanionPair.target) + " " +
            std::to_string(*companion) + "\r\n";
  }
  text += std::string(kEnd) + "\r\n";
  return text;
}

std::optional<ReplacementSizes> DecodeIntent(std::string_view text, std::string* why,
                                             std::optional<int64_t>* companion) {
  std::vector<std::string_view> lines = Lines(text);
  const bool with_companion = !lines.empty() && lines[0] == kHeadingWithCompanion;
  if (lines.empty() || (lines[0] != kHeading && !with_companion)) {
    *why = "not an intent file of this version";
    return std::nullopt;
  }
  const std::vector<ReplacementPair> pairs = PairsOf(with_companion);
  // The two extra lines are the heading and END, so six lines are needed without a companion and
  // seven with one.
  if (lines.size() != pairs.size() + 2 || lines.back() != kEnd) {
    *why = "incomplete or with lines after its end";
    return std::nullopt;
  }
  ReplacementSizes sizes{};
  for (size_t i = 0; i < pairs.size(); ++i) {
    std::string_view line = lines[i + 1];
    size_t a = line.find(' ');
    // A missing first space is carried into b as npos, so the single test of b below covers both
    // separators before any substr uses them.
    size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || !platform::SameFileName(line.substr(0, a), pairs[i].work) ||
        !platform::SameFileName(line.substr(a + 1, b - a - 1), pairs[i].target)) {
      *why = "line " + std::to_string(i + 2) + " does not name " + std::string(pairs[i].work) +
             " and " + std::string(pairs[i].target);
      return std::nullopt;
    }
    std::string_view digits = line.substr(b + 1);
    // Fifteen digits stay below 10^15, well inside int64_t, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 15) {
      *why = "line " + std::to_string(i + 2) + ": bad size";
      return std::nullopt;
    }
    int64_t size = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') {
        *why = "line " + std::to_string(i + 2) + ": bad size";
        return std::nullopt;
      }
      size = size * 10 + (c - '0');
    }
    // Indexes 0 to 3 fill the array; index 4 occurs only under the second heading and is the
    // companion's size.
    if (i < sizes.size()) {
      sizes[i] = size;
    } else if (companion != nullptr) {
      *companion = size;
    }
  }
  if (!with_companion && companion != nullptr) companion->reset();
  return sizes;
}

bool ReplaceLogFiles(std::string* error, bool with_companion) {
  ReplacementSizes sizes{};
  // Taken before anything is written, because these sizes are what a later start compares the
  // files with.
  for (size_t i = 0; i < kReplacementPairs.size(); ++i) {
    std::optional<int64_t> size = SizeOf(kReplacementPairs[i].work);
    if (!size) {
      *error = std::string(kReplacementPairs[i].work) + " is missing";
      return false;
    }
    sizes[i] = *size;
  }
  std::optional<int64_t> companion;
  if (with_companion) {
    companion = SizeOf(kCompanionPair.work);
    if (!companion) {
      *error = std::string(kCompanionPair.work) + " is missing";
      return false;
    }
  }
  // The companion is not asked: it is made beside the log when it is new.
  if (const std::string links = LinksApart(PairsOf(false)); !links.empty()) {
    *error = links + " are symbolic links, but the log's files are not all in one directory";
    return false;
  }
  // The work files' entries must be on the disk before the intent names them.
  platform::FileError failure;
  if (!platform::SyncDirectoryOf(kReplacementPairs[0].work, &failure)) {
    *error = failure.Message();
    return false;
  }
  platform::WorkFile intent(kIntentWorkName);
  intent.Append(EncodeIntent(sizes, companion));
  // From here on the replacement is due: if the process stops after this, FinishLogReplacement
  // completes it from the recorded sizes.
  if (!intent.CommitOver(kIntentFileName)) {
    *error = intent.error().Message();
    return false;
  }
  Step(0);
  return Finish(sizes, companion, error);
}

FinishResult FinishLogReplacement(std::string* error) {
  std::optional<std::string> path = platform::FindFile(kIntentFileName);
  if (!path) return FinishResult::kNothingDue;
  std::ifstream in(*path, std::ios::binary);
  std::string text;
  // An intent file is a few lines; anything much larger is not one.
  char buffer[4096];
  // A file shorter than the buffer makes read set the stream's fail state, so the length comes
  // from gcount. If the file cannot be opened the text is empty, and DecodeIntent rejects it.
  in.read(buffer, sizeof buffer);
  text.assign(buffer, static_cast<size_t>(in.gcount()));
  std::string why;
  std::optional<int64_t> companion;
  std::optional<ReplacementSizes> sizes = DecodeIntent(text, &why, &companion);
  if (!sizes) {
    *error = std::string(kIntentFileName) + " is damaged: " + why;
    return FinishResult::kDamaged;
  }
  if (!Finish(*sizes, companion, error)) return FinishResult::kDamaged;
  return FinishResult::kFinished;
}

bool FinishReplacementAtStart() {
  std::string error;
  // Nothing due and just finished both let the program go on; only kDamaged stops it.
  if (FinishLogReplacement(&error) != FinishResult::kDamaged) return true;
  std::fprintf(stderr,
               "%.*s: an interrupted maintenance run could not be finished: %s.\n"
               "The log files are left as they are; see %s in the log directory.\n",
               static_cast<int>(platform::ProgramName().size()), platform::ProgramName().data(),
               error.c_str(), std::string(kIntentFileName).c_str());
  return false;
}

void SetReplacementStepHook(ReplacementStepHook hook) { g_step_hook = hook; }

}  // namespace kesto::logdata
