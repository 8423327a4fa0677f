/*
 * Writes new contents to a work file and puts it in place of the target by rename. Bytes go from
 * Append through buffer_ to WriteOut and the descriptor; Finish empties the buffer and syncs, and
 * CommitOver goes on to PlaceOver, which MoveOver also uses for files written elsewhere. A
 * WorkFile keeps its first error and ignores later data, so one check at Finish covers all
 * appends. Its finished_ flag decides whether the destructor removes the file.
 */
#include "platform/files/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/terminal/fatal.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_names.h"

namespace kesto::platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 18;
// Links are followed this far; a longer chain is a loop.
constexpr int kMostLinks = 40;

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can be opened as a
// directory.
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileError Error(std::string_view step, std::string_view file, int error) {
  return FileError{std::string(step), std::string(file), error};
}

// Copies the file `from` into a work file beside `to`; its path, or nothing
// with *error set.
std::optional<std::string> CopyBeside(const std::string& from, const std::string& to,
                                      FileError* error) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *error = Error("open", from, errno);
    return std::nullopt;
  }
  WorkFile copy = WorkFile::Beside(to);
  char buffer[1 << 16];
  ssize_t n;
  while (copy.ok() && (n = ::read(in, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = Error("read", from, errno);
      ::close(in);
      return std::nullopt;
    }
    copy.Append(buffer, static_cast<std::size_t>(n));
  }
  ::close(in);
  // After a good Finish the file outlives `copy`, whose destructor only closes it and so drops its
  // lock; the caller then has to rename or remove it. After a failed read or write the destructor
  // removes it.
  if (!copy.Finish()) {
    *error = copy.error();
    return std::nullopt;
  }
  return copy.path();
}

// Renames the complete, synced file `from` over where `target` leads, and
// syncs the directories that changed.
bool PlaceOver(const std::string& from, std::string_view target, FileError* error,
               const std::function<bool(const std::string&)>& before_rename) {
  const std::string real = ReplacementTarget(target);
  std::string source = from;
  bool copied = false;
  // At most two rounds: the first renames `from` itself, the second, after EXDEV, a copy made
  // beside the real target. before_rename runs in both, because the copy is a different file from
  // the one it saw first.
  for (;;) {
    if (before_rename && !before_rename(source)) {
      *error = Error("lock", source, errno);
      break;
    }
    if (FileRename(source.c_str(), real.c_str()) == 0) {
      if (copied) ::unlink(from.c_str());
      if (!SyncDirectoryOf(real, error)) return false;
      // One sync covers both names when they share a directory. Otherwise the source's directory
      // lost an entry too, by the rename or the unlink above, and needs its own.
      return DirectoryOf(from) == DirectoryOf(real) || SyncDirectoryOf(from, error);
    }
    if (errno != EXDEV || copied) {
      *error = Error("rename", source, errno);
      break;
    }
    // A link into another file system: the new file is made over there.
    std::optional<std::string> copy = CopyBeside(from, real, error);
    if (!copy) return false;
    source = *copy;
    copied = true;
  }
  // Only the copy made here is removed; `from` is left to the caller. The error was stored before
  // this unlink could change errno.
  if (copied) ::unlink(source.c_str());
  return false;
}

// Opens `path` with `flags` and fsyncs it; a failing fsync is reported as
// `step`.
bool SyncOpened(const std::string& path, int flags, std::string_view step, FileError* error) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    *error = Error("open", path, errno);
    return false;
  }
  const bool synced = FileFsync(fd) == 0;
  // The error is built before close, which may overwrite errno.
  if (!synced) *error = Error(step, path, errno);
  ::close(fd);
  return synced;
}

}  // namespace

std::string FileError::Message() const {
  return "cannot " + step + " " + file + ": " + std::strerror(error);
}

void FileError::Fatal() const { FatalFileError(step, file, error); }

std::string ReplacementTarget(std::string_view name) {
  // Only this first name is matched without regard to case; what a link holds is followed as
  // written. FindFile uses lstat, so a link whose end is missing is found as well.
  std::string path = FindFile(name).value_or(std::string(name));
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    // Some file systems, /proc among them, report size 0 for a link, hence the fallback length.
    // readlink adds no terminator; the resize below cuts the string to what was read.
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0) break;
    link.resize(static_cast<std::size_t>(n));
    // A relative link counts from the directory of the link itself: "data/A" holding "../b/A"
    // becomes "data/../b/A".
    path = (link[0] == '/' || path.find('/') == std::string::npos) ? link
                                                                   : DirectoryOf(path) + "/" + link;
  }
  return path;
}

WorkFile::WorkFile(std::string_view name) { Open(NameForWrite(name)); }

WorkFile WorkFile::Beside(std::string_view target, std::string_view suffix) {
  WorkFile file;
  file.Open(ReplacementTarget(target) + std::string(suffix));
  return file;
}

void WorkFile::Open(std::string path) {
  path_ = std::move(path);
  buffer_.reserve(kBufferSize);
  // The second attempt comes only after a stale file was removed. If the name is taken again by
  // then, the loop ends without a descriptor and EBUSY is reported.
  for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) {
      Fail("create", errno);
      return;
    }
    struct stat st;
    if (::lstat(path_.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
      // A device named as the output (/dev/null) is written as it is, and
      // never removed.
      device_ = true;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) Fail("create", errno);
      return;
    }
    // Only a regular file nobody holds is a leftover that may go.
    if (attempt == 0 && !RemoveStaleWorkFile(path_)) break;
  }
  if (fd_ < 0) {
    Fail("create", EBUSY);
    return;
  }
  // Nobody else has the file yet, so this cannot be refused.
  ::flock(fd_, LOCK_EX | LOCK_NB);
}

// The source's descriptor becomes -1, so its destructor neither unlinks nor closes the file that
// now belongs to this object.
WorkFile::WorkFile(WorkFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      finished_(other.finished_),
      device_(other.device_),
      write_back_(other.write_back_),
      written_(other.written_),
      handed_(other.handed_),
      error_(std::move(other.error_)),
      buffer_(std::move(other.buffer_)) {}

WorkFile::~WorkFile() {
  // Removed before the lock goes, so nobody can take it for a stale one.
  if (fd_ >= 0 && !finished_ && !device_) ::unlink(path_.c_str());
  if (fd_ >= 0) ::close(fd_);
}

void WorkFile::Fail(std::string_view step, int error) {
  // The first error is the cause; a later one must not replace it in the message.
  if (error_.ok()) error_ = Error(step, path_, error);
}

void WorkFile::Append(const void* data, std::size_t size) {
  if (!ok()) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (size >= kBufferSize) {
    // A large piece goes out as it is, not through the buffer.
    Flush();
    WriteOut(p, size);
    return;
  }
  // The buffer can pass kBufferSize before it is flushed: 200000 bytes held plus 100000 new ones
  // go out as a single piece of 300000.
  buffer_.insert(buffer_.end(), p, p + size);
  if (buffer_.size() >= kBufferSize) Flush();
}

void WorkFile::Flush() {
  if (!buffer_.empty()) WriteOut(buffer_.data(), buffer_.size());
  // Cleared even after a failed write: the error is kept, so these bytes would not be written
  // later anyway.
  buffer_.clear();
}

void WorkFile::WriteOut(const void* data, std::size_t size) {
  if (!ok()) return;
  if (!WriteAll(fd_, data, size)) {
    Fail("write", errno);
    return;
  }
  written_ += static_cast<std::int64_t>(size);
  constexpr std::int64_t kWriteBackStep = std::int64_t{8} << 20;
  // The file starts empty and is written in order, so the byte counts serve as offsets. With
  // pieces of 256 KiB, the 32nd reaches 8 MiB and hands over that range; the next range starts
  // where it ended.
  if (write_back_ && !device_ && written_ - handed_ >= kWriteBackStep) {
    ::sync_file_range(fd_, handed_, written_ - handed_, SYNC_FILE_RANGE_WRITE);
    handed_ = written_;
  }
}

bool WorkFile::Finish(bool sync) {
  Flush();
  if (ok() && sync && FileFsync(fd_) != 0) Fail("write", errno);
  finished_ = ok();
  return finished_;
}

bool WorkFile::Finish(bool sync, std::string* message) {
  if (Finish(sync)) return true;
  *message = error_.Message();
  return false;
}

bool WorkFile::CommitOver(std::string_view target) {
  if (!Finish()) return false;
  // Finish has already set finished_, which would keep the work file. The result of the placing
  // overrides it, so that after a failed rename the destructor removes the work file.
  finished_ = PlaceOver(path_, target, &error_, {});
  return finished_;
}

bool ReplaceFileWith(std::string_view target, std::string_view bytes, FileError* error) {
  WorkFile work = WorkFile::Beside(target);
  work.Append(bytes);
  if (work.CommitOver(target)) return true;
  *error = work.error();
  return false;
}

bool MoveOver(std::string_view work, std::string_view target, FileError* error,
              const std::function<bool(const std::string&)>& before_rename) {
  const std::optional<std::string> from = FindFile(work);
  if (!from) {
    *error = Error("rename", work, ENOENT);
    return false;
  }
  // The sync comes first: were the rename to reach the disk before the data, a crash could leave
  // the target's name on an incomplete file. fsync covers the file's data whoever wrote it, so a
  // read-only descriptor is enough.
  return SyncFile(*from, error) && PlaceOver(*from, target, error, before_rename);
}

bool SyncFile(std::string_view file, FileError* error) {
  return SyncOpened(FindFile(file).value_or(std::string(file)), O_RDONLY, "write", error);
}

bool SyncDirectoryOf(std::string_view path, FileError* error) {
  return SyncOpened(DirectoryOf(std::string(path)), O_RDONLY | O_DIRECTORY, "sync the directory",
                    error);
}

bool RemoveStaleWorkFile(std::string_view name) {
  const std::optional<std::string> path = FindFile(name);
  if (!path) return false;
  struct stat st;
  if (::lstat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  // Getting the lock without waiting shows that no running WorkFile holds the file. The unlink
  // happens while the lock is still held, before close releases it.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removed = ::unlink(path->c_str()) == 0;
  ::close(fd);
  return removed;
}

// The result speaks only for the reading side. A failed write is kept in `to`, so the caller must
// still check its ok() or Finish().
bool CopyFileInto(std::string_view from, WorkFile& to) {
  const std::optional<std::string> path = FindFile(from);
  if (!path) return false;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) to.Append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

}  // namespace kesto::platform
