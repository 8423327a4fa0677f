/*
 * Opens the destination of the sorted records and finishes it once they are written. A factory
 * sets the kind of target, Create opens it and keeps the descriptor in fd_, the caller writes and
 * flushes, and Commit then rewinds a work file, closes a plain file, or syncs a temporary and
 * renames it over the input. Standard output is left open.
 */
#include "klaven/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "klaven/failure.h"
#include "klaven/file_names.h"
#include "klaven/work_file.h"

namespace kesto::klaven {

OutputTarget OutputTarget::StandardOutput() {
  OutputTarget t;
  t.standard_output_ = true;
  t.shown_name_ = "standard output";
  return t;
}

OutputTarget OutputTarget::File(std::string shown_name, std::string path, bool replaces_input,
                                mode_t mode) {
  OutputTarget t;
  t.shown_name_ = std::move(shown_name);
  t.path_ = std::move(path);
  t.replaces_input_ = replaces_input;
  t.mode_ = mode;
  return t;
}

OutputTarget OutputTarget::Work(std::string dir, std::string prefix, WorkFile slot) {
  OutputTarget t;
  t.work_file_ = true;
  t.path_ = std::move(dir);
  t.work_prefix_ = std::move(prefix);
  t.work_slot_ = slot;
  return t;
}

int OutputTarget::Create(bool with_error_text) {
  if (standard_output_) {
    fd_ = STDOUT_FILENO;
    return fd_;
  }
  if (work_file_) {
    NewWorkFile file = CreateWorkFile(path_, work_prefix_, work_slot_, kExitCreateOutput,
                                      "I can't create output file: ");
    // Until here path_ held the directory; from now on it is the file's own name, so a work target
    // can be created only once.
    path_ = shown_name_ = file.path;
    fd_ = file.fd;
    return fd_;
  }
  if (replaces_input_) {
    // The temporary shares the target's directory because rename cannot cross file systems.
    std::string pattern = JoinPath(DirectoryOf(path_), "KLAVEN.XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ >= 0) {
      temp_path_ = name.data();
      LockWorkFile(fd_);
      RegisterWorkFile(WorkFile::kOutputTemp, temp_path_);
      // mkstemp creates the file with mode 0600; the mask drops any file type bits from mode_.
      fchmod(fd_, mode_ & 07777);
    }
  } else {
    // O_TRUNC empties an existing file at once, so the input itself has to take the branch above.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  }
  if (fd_ < 0) {
    std::string message = "I can't create output file: " + shown_name_;
    if (with_error_text) FailWithErrno(kExitCreateOutput, message);
    Fail(kExitCreateOutput, message + "\n");
  }
  return fd_;
}

void OutputTarget::Commit() {
  if (standard_output_ || fd_ < 0) return;
  if (work_file_) {
    if (lseek(fd_, 0, SEEK_SET) != 0) FailWithErrno(kExitOutputIo, "I/O error on output file");
    return;
  }
  int fd = fd_;
  // Cleared before anything can fail, so a second Commit does nothing.
  fd_ = -1;
  // The sorted file replaces the input: on the disk before it takes its
  // name, and the directory after.
  if (!temp_path_.empty() && fsync(fd) != 0) {
    FailWithErrno(kExitOutputIo, "I/O error on output file");
  }
  if (close(fd) != 0) FailWithErrno(kExitOutputIo, "I/O error on output file");
  if (!temp_path_.empty()) {
    if (rename(temp_path_.c_str(), path_.c_str()) != 0) {
      FailWithErrno(kExitOutputIo, "I/O error on output file");
    }
    ForgetWorkFile(WorkFile::kOutputTemp);
    temp_path_.clear();
    // Syncing the directory makes the rename itself last through a crash. A failure from here on
    // finds the input already replaced.
    const std::string dir = DirectoryOf(path_);
    const int dir_fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0 || fsync(dir_fd) != 0) FailWithErrno(kExitOutputIo, "I/O error on output file");
    close(dir_fd);
  }
}

int OutputTarget::TakeDescriptor() {
  // The caller now owns the descriptor; another call returns -1.
  int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace kesto::klaven
