#include "platform/files/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/files/file_calls.h"

namespace kesto::platform {
namespace {

// A name split at its last "/": `dir` keeps the trailing slash (empty for
// the current directory), `base` is the part matched without regard to case.
struct SplitName {
  std::string dir;
  std::string base;
};

SplitName Split(std::string_view name) {
  const auto slash = name.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(name)};
  return {std::string(name.substr(0, slash + 1)), std::string(name.substr(slash + 1))};
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

// ASCII only: DOS upper-cased the code page's accented letters too, but data
// file names are plain 8.3 ASCII.
char FileNameUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FileNameUpper(a[i]) != FileNameUpper(b[i])) return false;
  }
  return true;
}

std::optional<std::string> FindFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::string exact(name);
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) return exact;

  SplitName split = Split(name);
  if (split.base.empty() || split.base == "." || split.base == "..") return std::nullopt;
  const std::string dir_path = split.dir.empty() ? "." : split.dir;
  std::unique_ptr<DIR, DirCloser> dir(opendir(dir_path.c_str()));
  if (!dir) return std::nullopt;
  // Several entries can differ only in case; take the first readdir gives.
  while (const dirent* entry = readdir(dir.get())) {
    if (SameFileName(entry->d_name, split.base)) return split.dir + entry->d_name;
  }
  return std::nullopt;
}

std::string NameForWrite(std::string_view name) {
  if (auto found = FindFile(name)) return *found;
  SplitName split = Split(name);
  for (char& c : split.base) c = FileNameUpper(c);
  return split.dir + split.base;
}

bool FileExists(std::string_view name) { return FindFile(name).has_value(); }

bool DeleteFile(std::string_view name) {
  // Every entry of the name goes, whatever its case, so that the file is not
  // found afterwards; the bound only guards against a directory that refills.
  for (int i = 0; i < 64; ++i) {
    const auto found = FindFile(name);
    if (!found) return true;
    if (unlink(found->c_str()) != 0 && errno != ENOENT) return false;
  }
  return !FileExists(name);
}

bool RenameFile(std::string_view from, std::string_view to) {
  const auto source = FindFile(from);
  if (!source) {
    errno = ENOENT;
    return false;
  }
  const std::string target = NameForWrite(to);
  return FileRename(source->c_str(), target.c_str()) == 0;
}

}  // namespace kesto::platform
