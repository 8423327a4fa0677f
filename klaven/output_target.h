#ifndef KESTO_KLAVEN_OUTPUT_TARGET_H_
#define KESTO_KLAVEN_OUTPUT_TARGET_H_

#include <sys/types.h>

#include <string>

#include "klaven/failure.h"

namespace kesto::klaven {

// Where the sorted records go: standard output, or a file. A file that is
// also the input (the same file under any name) is never truncated: the
// records go to a temporary file beside it, which replaces it only once
// everything was written; a failure before then removes the temporary and
// leaves the old file as it was. A work file target writes a new work file.
class OutputTarget {
 public:
  static OutputTarget StandardOutput();
  // `shown_name` appears in messages; `path` is the file to write.
  // `replaces_input`: the file is the input itself; `mode` its permissions.
  static OutputTarget File(std::string shown_name, std::string path, bool replaces_input,
                           mode_t mode);
  // A fresh work file in `dir` (see CreateWorkFile), kept open after Commit
  // for reading back through TakeDescriptor.
  static OutputTarget Work(std::string dir, std::string prefix, WorkFile slot);

  // Creates the file (or its temporary) and returns its descriptor. On
  // failure ends the program with exit code 7: "I can't create output file:
  // NAME" with the system's error text, or with a line end only when
  // `with_error_text` is false.
  int Create(bool with_error_text = true);

  // Closes the file and puts it in place; exit code 8 on failure. A work
  // file stays open, positioned at its start.
  void Commit();

  // The descriptor of a committed work file; the caller closes it.
  int TakeDescriptor();

  const std::string& shown_name() const { return shown_name_; }
  // The file written (a work file's name is known once it was created).
  const std::string& path() const { return path_; }

 private:
  OutputTarget() = default;

  bool standard_output_ = false;
  bool work_file_ = false;
  std::string work_prefix_;
  WorkFile work_slot_ = WorkFile::kCount;
  std::string shown_name_;
  std::string path_;
  std::string temp_path_;
  bool replaces_input_ = false;
  mode_t mode_ = 0644;
  int fd_ = -1;
};

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_OUTPUT_TARGET_H_
