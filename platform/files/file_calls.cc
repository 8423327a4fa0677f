/*
 * Passes writes, fsyncs, renames and truncations on to the system after asking Fails() whether the
 * fault set by SetFileFault applies; on a hit the wrapper returns -1 with errno set and skips the
 * system call. Fault, armed flag and counter are shared by the whole process. WriteAll builds on
 * FileWrite, so every retry or partial write in it counts as a call of its own.
 */
#include "platform/files/file_calls.h"

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace kesto::platform {
namespace {

bool g_armed = false;
FileFault g_fault;
// Counted across threads: a run may write several files side by side.
std::atomic<std::int64_t> g_counted{0};

// True when this call of kind `call` is to fail (errno then set).
bool Fails(FileCall call) {
  if (!g_armed || (g_fault.calls & call) == 0) return false;
  // Each thread keeps its own number, so only one call matches fail_at: with 3, calls 1 and 2 pass
  // and 3 fails; 4 onwards fail only when persistent.
  const std::int64_t counted = ++g_counted;
  if (g_fault.fail_at <= 0) return false;
  if (counted == g_fault.fail_at || (g_fault.persistent && counted > g_fault.fail_at)) {
    if (g_fault.kill) ::raise(SIGKILL);
    errno = g_fault.error;
    return true;
  }
  return false;
}

}  // namespace

ssize_t FileWrite(int fd, const void* data, std::size_t size) {
  if (Fails(kFileWrite)) return -1;
  return ::write(fd, data, size);
}

ssize_t FilePwrite(int fd, const void* data, std::size_t size, off_t offset) {
  if (Fails(kFileWrite)) return -1;
  return ::pwrite(fd, data, size, offset);
}

int FileFsync(int fd) {
  if (Fails(kFileFsync)) return -1;
  return ::fsync(fd);
}

int FileRename(const char* from, const char* to) {
  if (Fails(kFileRename)) return -1;
  return ::rename(from, to);
}

int FileFtruncate(int fd, off_t length) {
  if (Fails(kFileFtruncate)) return -1;
  return ::ftruncate(fd, length);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = FileWrite(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void SetFileFault(const FileFault& fault) {
  g_fault = fault;
  g_counted = 0;
  g_armed = true;
}

void ClearFileFault() {
  g_armed = false;
  g_counted = 0;
}

// Read this before ClearFileFault, which zeroes it.
std::int64_t FileCallsCounted() { return g_counted; }

}  // namespace kesto::platform
