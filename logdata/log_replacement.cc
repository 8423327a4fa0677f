#include "logdata/log_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fatal.h"
#include "platform/file_names.h"
#include "platform/log_lock.h"

namespace kesto::logdata {
namespace {

constexpr std::string_view kHeading = "KESTO REPLACE 1";
constexpr std::string_view kHeadingWithCompanion = "KESTO REPLACE 2";
constexpr std::string_view kEnd = "END";

ReplacementStepHook g_step_hook = nullptr;

void Step(int step) {
  if (g_step_hook != nullptr) g_step_hook(step);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

std::optional<int64_t> SizeOf(std::string_view name) {
  std::optional<std::string> path = platform::FindFile(name);
  struct stat st;
  if (!path || stat(path->c_str(), &st) != 0) return std::nullopt;
  return st.st_size;
}

std::string Reason(std::string_view what, std::string_view name) {
  return std::string(what) + " " + std::string(name) + ": " + std::strerror(errno);
}

bool WriteWhole(const std::string& path, std::string_view text) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  if (ok) ok = fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && ok) return false;
  errno = saved;
  return ok;
}

// The renames still due for `sizes`, in order; the intent file goes last.
bool Finish(const ReplacementSizes& four, std::optional<int64_t> companion, std::string* error) {
  std::vector<ReplacementPair> pairs(kReplacementPairs.begin(), kReplacementPairs.end());
  std::vector<int64_t> sizes(four.begin(), four.end());
  if (companion) {
    pairs.push_back(kCompanionPair);
    sizes.push_back(*companion);
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    const ReplacementPair& pair = pairs[i];
    if (std::optional<int64_t> work = SizeOf(pair.work)) {
      if (*work != sizes[i]) {
        *error = std::string(pair.work) + " is not the size " + std::string(kIntentFileName) +
                 " records";
        return false;
      }
      // KESTO.DAT keeps this process's lock across the rename.
      if (!platform::ReplaceLogFile(pair.work, pair.target)) {
        *error = Reason("cannot rename", pair.work);
        return false;
      }
    } else if (SizeOf(pair.target) != sizes[i]) {
      *error = std::string(pair.work) + " is gone but " + std::string(pair.target) +
               " is not the size " + std::string(kIntentFileName) + " records";
      return false;
    }
    Step(static_cast<int>(i) + 1);
  }
  if (!SyncCurrentDirectory()) {
    *error = Reason("cannot sync the directory of", kReplacementPairs[0].target);
    return false;
  }
  if (!platform::DeleteFile(kIntentFileName) || !SyncCurrentDirectory()) {
    *error = Reason("cannot remove", kIntentFileName);
    return false;
  }
  Step(static_cast<int>(pairs.size()) + 1);
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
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
  std::vector<ReplacementPair> pairs(kReplacementPairs.begin(), kReplacementPairs.end());
  if (with_companion) pairs.push_back(kCompanionPair);
  if (lines.size() != pairs.size() + 2 || lines.back() != kEnd) {
    *why = "incomplete or with lines after its end";
    return std::nullopt;
  }
  ReplacementSizes sizes{};
  for (size_t i = 0; i < pairs.size(); ++i) {
    std::string_view line = lines[i + 1];
    size_t a = line.find(' ');
    size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || !SameName(line.substr(0, a), pairs[i].work) ||
        !SameName(line.substr(a + 1, b - a - 1), pairs[i].target)) {
      *why = "line " + std::to_string(i + 2) + " does not name " + std::string(pairs[i].work) +
             " and " + std::string(pairs[i].target);
      return std::nullopt;
    }
    std::string_view digits = line.substr(b + 1);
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
  // The work files' entries must be on the disk before the intent names them.
  if (!SyncCurrentDirectory()) {
    *error = Reason("cannot sync the directory of", kReplacementPairs[0].work);
    return false;
  }
  const std::string work = platform::NameForWrite(kIntentWorkName);
  if (!WriteWhole(work, EncodeIntent(sizes, companion))) {
    *error = Reason("cannot write", kIntentWorkName);
    platform::DeleteFile(kIntentWorkName);
    return false;
  }
  if (!platform::RenameFile(kIntentWorkName, kIntentFileName) || !SyncCurrentDirectory()) {
    *error = Reason("cannot write", kIntentFileName);
    platform::DeleteFile(kIntentWorkName);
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
  if (FinishLogReplacement(&error) != FinishResult::kDamaged) return true;
  std::fprintf(stderr,
               "%.*s: an interrupted maintenance run could not be finished: %s.\n"
               "The log files are left as they are; see %s in the log directory.\n",
               static_cast<int>(platform::ProgramName().size()), platform::ProgramName().data(),
               error.c_str(), std::string(kIntentFileName).c_str());
  return false;
}

void SetReplacementStepHook(ReplacementStepHook hook) { g_step_hook = hook; }

bool SyncCurrentDirectory() {
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  int saved = errno;
  close(fd);
  errno = saved;
  return ok;
}

}  // namespace kesto::logdata
