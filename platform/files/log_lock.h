#ifndef KESTO_PLATFORM_LOG_LOCK_H_
#define KESTO_PLATFORM_LOG_LOCK_H_

#include <string>
#include <string_view>

namespace kesto::platform {

// One writer per log. KESTO, VANDRELL and the maintenance run hold an
// exclusive flock on the log's KESTO.DAT for as long as they have the log
// open; a second program on the same log is refused before it touches
// anything. The lock lives on a descriptor of its own (closed on exec, so a
// child program never inherits it) and goes with the process: a crash never
// leaves a stale lock. Nothing is written into KESTO.DAT or beside it: who
// holds the lock is asked of the system (/proc/locks) when it is refused.

inline constexpr std::string_view kLogLockName = "KESTO.DAT";

// Who holds a log's lock: the program in upper case ("KESTO") and its
// process id; pid 0 when the system does not say.
struct LogLockHolder {
  std::string program;
  long pid = 0;
};

class LogLock {
 public:
  enum class Status {
    kHeld,   // this process now holds the lock
    kInUse,  // another program holds it; see holder()
    kNoLog,  // there is no KESTO.DAT to lock
  };

  LogLock() = default;
  ~LogLock();
  LogLock(LogLock&& other) noexcept;
  LogLock& operator=(LogLock&& other) noexcept;
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

  // Tries once, without waiting, to lock the KESTO.DAT of directory `dir`
  // (empty: the current directory), found without regard to case. A file
  // that cannot be opened or locked at all is a platform error (it ends the
  // program). Taking a lock that is already held is a no-op.
  Status Take(std::string_view dir = "");

  bool held() const { return fd_ >= 0; }
  // True when the lock is held on the file that `log_name` names now.
  bool Locks(std::string_view log_name) const;
  // The holder found by the last Take that returned kInUse.
  const LogLockHolder& holder() const { return holder_; }
  // "This log is in use by another program (KESTO, process N)." for the
  // holder found, or the sentence without the parenthesis when the system
  // did not name one.
  std::string InUseMessage() const;

  // Puts `replacement`, a complete new log written beside KESTO.DAT, in its
  // place: locks the replacement, renames it over KESTO.DAT and only then
  // lets go of the old file, so the log is never without its lock. Without a
  // held lock it fails with ENOLCK. False on failure, with errno set; the old
  // lock is kept then.
  bool ReplaceLog(std::string_view replacement);

  // Lets go of the lock (the destructor and the end of the process do too).
  void Release();

  // The lock this process holds, if any (the last one taken): lets the
  // maintenance run replace the log without being handed the lock.
  static LogLock* Active();

 private:
  int fd_ = -1;
  std::string path_;  // the KESTO.DAT locked
  LogLockHolder holder_;
};

// Renames `replacement` over the log file `log_name` (KESTO.DAT) keeping
// this process's lock on it (LogLock::ReplaceLog) when it holds one; a plain
// rename otherwise. False on failure, with errno set.
bool ReplaceLogFile(std::string_view replacement, std::string_view log_name = kLogLockName);

// The holder of the flock on the file open as `fd`, from /proc/locks and
// /proc/PID/comm; pid 0 when none is found.
LogLockHolder FindLockHolder(int fd);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_LOG_LOCK_H_
