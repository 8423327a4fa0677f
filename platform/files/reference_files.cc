#include "platform/files/reference_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/terminal/fatal.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_names.h"

namespace kesto::platform {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return SameFileName(text.substr(0, prefix.size()), prefix);
}

// Files of data/ that document or build it rather than being data.
bool IsDeliveredFile(std::string_view name) {
  return !name.empty() && name.front() != '.' && !StartsWithIgnoringCase(name, "README") &&
         !StartsWithIgnoringCase(name, "LICENSE") && name != "CMakeLists.txt";
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

// Copies `source` to a new file `target`; O_EXCL makes sure an existing file
// is never replaced, even one that appeared since the check.
void CopyNewFile(const std::string& source, const std::string& target) {
  FdCloser in{open(source.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) FatalFileError("open", source, errno);
  FdCloser out{open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
  if (out.fd < 0) {
    if (errno == EEXIST) return;
    FatalFileError("create", target, errno);
  }
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(in.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FatalFileError("read", source, errno);
    if (got == 0) break;
    ssize_t done = 0;
    while (done < got) {
      const ssize_t put = FileWrite(out.fd, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        const int error = put < 0 ? errno : ENOSPC;
        unlink(target.c_str());  // a half copy would pass for the real file
        FatalFileError("write", target, error);
      }
      done += put;
    }
  }
  if (close(std::exchange(out.fd, -1)) != 0 && errno == EIO) {
    unlink(target.c_str());
    FatalFileError("write", target, EIO);
  }
}

// share/kesto/ beside the bin/ directory of the running program, where a
// package or an install under any prefix puts the files; "" when the
// program's path is unknown.
std::string BesideProgram() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return "";
  std::string prefix(path, static_cast<std::size_t>(length));
  for (int up = 0; up < 2; ++up) {  // the program's name, then bin/
    const std::size_t slash = prefix.rfind('/');
    if (slash == std::string::npos) return "";
    prefix.resize(slash);
  }
  return prefix + "/share/kesto";
}

}  // namespace

std::string ReferenceDirectory() {
  if (const char* dir = std::getenv("KESTO_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (const std::string beside = BesideProgram(); !beside.empty() && IsDirectory(beside)) {
    return beside;
  }
  if (IsDirectory(KESTO_DATA_INSTALL_DIR)) return KESTO_DATA_INSTALL_DIR;
  return KESTO_DATA_SOURCE_DIR;
}

std::vector<std::string> CopyMissingReferenceFiles() {
  const std::string dir = ReferenceDirectory();
  std::unique_ptr<DIR, DirCloser> entries(opendir(dir.c_str()));
  if (!entries) FatalFileError("read", dir, errno);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(entries.get())) {
    const std::string name = entry->d_name;
    if (!IsDeliveredFile(name)) continue;
    struct stat st;
    if (stat((dir + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());

  std::vector<std::string> copied;
  for (const std::string& name : names) {
    if (FileExists(name)) continue;
    CopyNewFile(dir + "/" + name, name);
    copied.push_back(name);
  }
  return copied;
}

}  // namespace kesto::platform
