#ifndef KESTO_PLATFORM_FILE_REPLACEMENT_H_
#define KESTO_PLATFORM_FILE_REPLACEMENT_H_

// The one way a file is replaced: the new bytes go to a work file created
// exclusively beside the target, which is written, fsynced and renamed over
// the target, and the directory is fsynced. Until the rename the old file
// stays as it was; a kill or a failure at any moment leaves the old file or
// the new one, never a mixture.
//
// A target that is a symbolic link stays a link: the file it points to is
// the one replaced (the work file is made in that file's directory).
//
// A work file holds an exclusive flock while it is open, so a later run can
// tell a work file of a killed run (nobody holds it) from one in use.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::platform {

// What failed: the step ("create", "write", "sync", "rename", ...), the file
// and the errno. Empty (ok) when nothing failed.
struct FileError {
  std::string step;
  std::string file;
  int error = 0;

  bool ok() const { return error == 0; }
  // "cannot STEP FILE: REASON".
  std::string Message() const;
  // Ends the program with the message (FatalFileError).
  [[noreturn]] void Fatal() const;
};

// The file a replacement of `name` writes: the existing file of that name
// (found without regard to case; a new one is named as given), or the file
// its symbolic links lead to. A link whose end is missing leads to the name
// it gives.
std::string ReplacementTarget(std::string_view name);

class WorkFile {
 public:
  // Creates the work file `name` (a new name is upper-cased) exclusively and
  // locks it. A file of that name that nobody holds is left from a killed
  // run and is removed first; one that is held fails with EBUSY. A name
  // that is a device (/dev/null) is written as it is.
  explicit WorkFile(std::string_view name);
  // A work file for replacing `target`: beside ReplacementTarget(target),
  // named after it with `suffix`.
  static WorkFile Beside(std::string_view target, std::string_view suffix = ".$$$");
  // A work file not finished (or not put in place by CommitOver) is removed
  // when this object goes; a finished one stays for a later step to rename.
  ~WorkFile();
  WorkFile(WorkFile&& other) noexcept;
  WorkFile& operator=(WorkFile&&) = delete;
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  // Buffered (a piece of the buffer's size or more is written at once); the
  // first failure is kept and later appends do nothing.
  void Append(const void* data, std::size_t size);
  void Append(std::string_view bytes) { Append(bytes.data(), bytes.size()); }
  // Writes what is buffered and, when `sync`, fsyncs; the file stays open
  // and locked while this object lives. False when anything failed since
  // the start (see error()).
  bool Finish(bool sync = true);
  // The same, with *message ("cannot write NAME: reason") on failure.
  bool Finish(bool sync, std::string* message);
  // Finish, then rename over `target` (ReplacementTarget) and fsync the
  // directory. False with error() set; the old target is then untouched.
  bool CommitOver(std::string_view target);
  // From now on the written bytes are handed to the disk every few
  // megabytes (sync_file_range), so that the final fsync of a large file
  // finds little left to write. A hint: its failure is the fsync's.
  void WriteBackAsWritten() { write_back_ = true; }
  bool ok() const { return error_.ok(); }
  const FileError& error() const { return error_; }
  const std::string& path() const { return path_; }
  // The open descriptor (-1 once closed).
  int fd() const { return fd_; }

 private:
  WorkFile() = default;
  void Open(std::string path);
  void Fail(std::string_view step, int error);
  void Flush();
  void WriteOut(const void* data, std::size_t size);

  std::string path_;
  int fd_ = -1;
  bool finished_ = false;
  bool device_ = false;
  bool write_back_ = false;
  std::int64_t written_ = 0;  // bytes written so far
  std::int64_t handed_ = 0;   // of them handed to the disk
  FileError error_;
  std::vector<std::uint8_t> buffer_;
};

// Replaces `target` by `bytes`, written whole beside it.
bool ReplaceFileWith(std::string_view target, std::string_view bytes, FileError* error);

// Puts the complete work file `work` (written by anyone, e.g. a child
// program) in the place of `target`: fsyncs it, renames it over
// ReplacementTarget(target) and fsyncs the directory. When the two are on
// different file systems (a link into another one) the work file is first
// copied beside the target and removed after the rename. `before_rename`,
// when given, is called with the path about to be renamed and may refuse
// (false, errno set): the log lock locks the new file there.
bool MoveOver(std::string_view work, std::string_view target, FileError* error,
              const std::function<bool(const std::string&)>& before_rename = {});

// Appends the whole file `from` (found without regard to case) to `to`;
// false when it is missing or cannot be read.
bool CopyFileInto(std::string_view from, WorkFile& to);

// fsyncs `file` (found without regard to case).
bool SyncFile(std::string_view file, FileError* error);
// fsyncs the directory holding `path` (the current one for a bare name), so
// that renames and new entries in it are on the disk.
bool SyncDirectoryOf(std::string_view path, FileError* error);

// Removes the work file `name` when it is left from a killed run: it is a
// regular file and nobody holds its lock. True when it was removed.
bool RemoveStaleWorkFile(std::string_view name);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_FILE_REPLACEMENT_H_
