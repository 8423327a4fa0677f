#include "platform/files/log_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"

namespace kesto::platform {
namespace {

// Tries to lock again when KESTO.DAT was replaced between its open and its
// lock; a bound only against a log replaced without end.
constexpr int kTakeAttempts = 16;

LogLock* active_lock = nullptr;

// A descriptor to lock the file through. Read access is enough for flock;
// a log that can only be written is opened for writing instead.
int OpenForLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  return fd;
}

int TryExclusive(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// True when `fd` is still the file named `path` (it was not renamed away).
bool StillNamed(int fd, const std::string& path) {
  struct stat by_fd, by_name;
  if (::fstat(fd, &by_fd) != 0 || ::stat(path.c_str(), &by_name) != 0) return false;
  return by_fd.st_dev == by_name.st_dev && by_fd.st_ino == by_name.st_ino;
}

std::string ProgramOf(long pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  for (char& c : name) c = FileNameUpper(c);
  return name;
}

// One granted lock of /proc/locks: "1: FLOCK  ADVISORY  WRITE 812 fe:00:1234 0 EOF".
// Waiting requests ("1: -> FLOCK ...") are not holders.
struct LockLine {
  long pid;
  unsigned major;
  unsigned minor;
  unsigned long long inode;
};

std::optional<LockLine> ParseLockLine(const std::string& line) {
  std::istringstream in(line);
  std::string id, kind, advisory, access, device;
  long pid = 0;
  if (!(in >> id >> kind) || kind != "FLOCK") return std::nullopt;
  if (!(in >> advisory >> access >> pid >> device)) return std::nullopt;
  LockLine parsed{pid, 0, 0, 0};
  if (std::sscanf(device.c_str(), "%x:%x:%llu", &parsed.major, &parsed.minor, &parsed.inode) != 3) {
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

LogLockHolder FindLockHolder(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  std::ifstream locks("/proc/locks");
  std::vector<LockLine> same_inode;
  std::string line;
  while (std::getline(locks, line)) {
    const std::optional<LockLine> lock = ParseLockLine(line);
    if (!lock || lock->inode != static_cast<unsigned long long>(st.st_ino)) continue;
    if (lock->major == major(st.st_dev) && lock->minor == minor(st.st_dev)) {
      return LogLockHolder{ProgramOf(lock->pid), lock->pid};
    }
    same_inode.push_back(*lock);
  }
  // Some file systems (overlays) show another device number than fstat
  // does; a single lock on the same inode is then the one.
  if (same_inode.size() == 1) return LogLockHolder{ProgramOf(same_inode[0].pid), same_inode[0].pid};
  return {};
}

LogLock::~LogLock() { Release(); }

LogLock::LogLock(LogLock&& other) noexcept { *this = std::move(other); }

LogLock& LogLock::operator=(LogLock&& other) noexcept {
  if (this == &other) return *this;
  Release();
  fd_ = other.fd_;
  path_ = std::move(other.path_);
  holder_ = std::move(other.holder_);
  other.fd_ = -1;
  if (active_lock == &other) active_lock = held() ? this : nullptr;
  return *this;
}

LogLock::Status LogLock::Take(std::string_view dir) {
  if (held()) return Status::kHeld;
  std::string name(dir);
  if (!name.empty() && name.back() != '/') name += '/';
  name += kLogLockName;
  for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
    const std::optional<std::string> found = FindFile(name);
    if (!found) return Status::kNoLog;
    const int fd = OpenForLock(*found);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      FatalFileError("open", *found, errno);
    }
    if (TryExclusive(fd) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) holder_ = FindLockHolder(fd);
      ::close(fd);
      if (error == EWOULDBLOCK) return Status::kInUse;
      FatalFileError("lock", *found, error);
    }
    if (StillNamed(fd, *found)) {
      fd_ = fd;
      path_ = *found;
      holder_ = {};
      active_lock = this;
      return Status::kHeld;
    }
    ::close(fd);
  }
  FatalFileError("lock", name, EAGAIN);
}

std::string LogLock::InUseMessage() const {
  if (holder_.pid <= 0 || holder_.program.empty()) {
    return "This log is in use by another program.";
  }
  return "This log is in use by another program (" + holder_.program + ", process " +
         std::to_string(holder_.pid) + ").";
}

bool LogLock::ReplaceLog(std::string_view replacement) {
  if (!held()) {
    errno = ENOLCK;
    return false;
  }
  // The new file is locked before it takes the old one's place.
  int fd = -1;
  auto lock_new = [&fd](const std::string& source) {
    if (fd >= 0) ::close(fd);
    fd = OpenForLock(source);
    if (fd < 0) return false;
    if (TryExclusive(fd) == 0) return true;
    const int error = errno;
    ::close(fd);
    fd = -1;
    errno = error;
    return false;
  };
  FileError error;
  const bool placed = MoveOver(replacement, path_, &error, lock_new);
  // Renamed but a later step (the directory's sync) failed: the lock goes
  // with the file that now is the log all the same.
  if (placed || (fd >= 0 && StillNamed(fd, path_))) {
    ::close(fd_);
    fd_ = fd;
  } else if (fd >= 0) {
    ::close(fd);
  }
  if (!placed) errno = error.error;
  return placed;
}

void LogLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (active_lock == this) active_lock = nullptr;
}

bool LogLock::Locks(std::string_view log_name) const {
  if (!held()) return false;
  const std::optional<std::string> log = FindFile(log_name);
  return log && StillNamed(fd_, *log);
}

LogLock* LogLock::Active() { return active_lock; }

bool ReplaceLogFile(std::string_view replacement, std::string_view log_name) {
  LogLock* lock = LogLock::Active();
  if (lock != nullptr && lock->Locks(log_name)) return lock->ReplaceLog(replacement);
  FileError error;
  if (MoveOver(replacement, log_name, &error)) return true;
  errno = error.error;
  return false;
}

}  // namespace kesto::platform
