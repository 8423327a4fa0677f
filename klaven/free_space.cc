/*
 * Stops the program before a large write if the target file system lacks room.
 */
#include "klaven/free_space.h"

#include <sys/statvfs.h>

#include "klaven/failure.h"

namespace kesto::klaven {

void CheckFreeSpace(const std::string& dir, uint64_t needed, int full_code,
                    const std::string& full_message) {
  struct statvfs fs;
  if (statvfs(dir.empty() ? "." : dir.c_str(), &fs) != 0) {
    FailWithErrno(kExitFreeSpace, "Bad getdfree()");
  }
  // Blocks are counted in units of f_frsize; both factors are widened first so the product cannot
  // overflow 32 bits.
  uint64_t free_bytes = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
  if (free_bytes < needed) Fail(full_code, full_message);
}

}  // namespace kesto::klaven
