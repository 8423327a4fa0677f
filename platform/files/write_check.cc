/*
 * Tries the names in order and stops at the first refusal, testing an existing file by opening it
 * and a missing one by the permissions of its directory.
 */
#include "platform/files/write_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_names.h"

namespace kesto::platform {
namespace {

// "LOG.DAT" gives ".", "/LOG.DAT" gives "/" and "a/LOG.DAT" gives "a".
std::string DirectoryOf(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The reason `name` cannot be written, or 0.
int WriteError(std::string_view name, std::string* shown) {
  if (const std::optional<std::string> found = FindFile(name)) {
    *shown = *found;
    // Opening for writing without O_TRUNC or O_CREAT changes nothing.
    const int fd = ::open(found->c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
  }
  *shown = NameForWrite(name);
  // Creating a file needs write permission on the directory and search permission to reach names
  // in it.
  return ::access(DirectoryOf(*shown).c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

std::optional<WriteRefusal> FirstUnwritable(const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    std::string shown;
    if (const int error = WriteError(name, &shown)) return WriteRefusal{shown, error};
  }
  return std::nullopt;
}

}  // namespace kesto::platform
