/*
 * Opens the named file read-only, flushes it with fsync and, for a replacement, renames it
 * afterwards; failures end in FatalFileError.
 */
#include "platform/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fatal.h"
#include "platform/file_names.h"

namespace kesto::platform {

void SyncFile(std::string_view name) {
  const std::string path = FindFile(name).value_or(std::string(name));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FatalFileError("open", path, errno);
  if (::fsync(fd) != 0) {
    // close may overwrite errno, so the fsync error is saved first for the report.
    const int error = errno;
    ::close(fd);
    FatalFileError("write", path, error);
  }
  ::close(fd);
}

void SyncAndRename(std::string_view from, std::string_view to) {
  SyncFile(from);
  if (!RenameFile(from, to)) FatalFileError("rename", from, errno);
}

}  // namespace kesto::platform
