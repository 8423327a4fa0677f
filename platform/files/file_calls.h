#ifndef KESTO_PLATFORM_FILE_CALLS_H_
#define KESTO_PLATFORM_FILE_CALLS_H_

// Every write, fsync, rename and ftruncate of the programs goes through these
// few functions (thin wrappers of the system calls), so that a test can make
// the N-th of them fail as a full disk or a failing device would and check
// that nothing is lost.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace kesto::platform {

ssize_t FileWrite(int fd, const void* data, std::size_t size);
ssize_t FilePwrite(int fd, const void* data, std::size_t size, off_t offset);
int FileFsync(int fd);
int FileRename(const char* from, const char* to);
int FileFtruncate(int fd, off_t length);

// Writes all `size` bytes (retrying after EINTR and short writes). False with
// errno set; a write that takes nothing counts as ENOSPC.
bool WriteAll(int fd, const void* data, std::size_t size);

// The calls a fault can be injected into.
enum FileCall : unsigned {
  kFileWrite = 1u << 0,  // write and pwrite
  kFileFsync = 1u << 1,
  kFileRename = 1u << 2,
  kFileFtruncate = 1u << 3,
  kAllFileCalls = 0xfu,
};

// For tests: from now on the calls of the kinds in `calls` are counted, and
// the `fail_at`-th of them (1 = the next) fails with `error` without doing
// anything; with `persistent` every later one fails too (a disk that stays
// full); with `kill` the process is killed (SIGKILL) instead, before the
// call. fail_at 0 only counts.
struct FileFault {
  unsigned calls = kAllFileCalls;
  std::int64_t fail_at = 0;
  int error = 0;
  bool persistent = false;
  bool kill = false;
};
void SetFileFault(const FileFault& fault);
// Stops counting and failing.
void ClearFileFault();
// The calls of the kinds set counted since SetFileFault (the failed ones too).
std::int64_t FileCallsCounted();

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FILE_CALLS_H_
