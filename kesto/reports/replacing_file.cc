/*
 * Writes a file under a temporary name and puts it in place with a rename. The constructor opens
 * the work file, Write appends to it, and a single Commit ends the sequence.
 */
#include "kesto/reports/replacing_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/fatal.h"
#include "platform/file_names.h"

namespace kesto::reports {

ReplacingFile::ReplacingFile(std::string_view name)
    : target_(platform::NameForWrite(name)), work_(target_ + ".$$$") {
  file_ = std::fopen(work_.c_str(), "wb");
  if (!file_) platform::FatalFileError("create", work_, errno);
}

ReplacingFile::~ReplacingFile() {
  if (file_) {
    std::fclose(file_);
    std::remove(work_.c_str());
  }
}

void ReplacingFile::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    platform::FatalFileError("write", work_, errno);
  }
}

void ReplacingFile::Commit() {
  // Both must come before the rename, or a crash could leave the target's name on incomplete data.
  if (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0) {
    platform::FatalFileError("write", work_, errno);
  }
  std::FILE* file = file_;
  // Cleared before fclose, which ends the stream even on failure, so the destructor can't close it
  // twice.
  file_ = nullptr;
  if (std::fclose(file) != 0) platform::FatalFileError("write", work_, errno);
  if (std::rename(work_.c_str(), target_.c_str()) != 0) {
    platform::FatalFileError("rename", work_, errno);
  }
}

}  // namespace kesto::reports
