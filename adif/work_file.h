#ifndef KESTO_ADIF_WORK_FILE_H_
#define KESTO_ADIF_WORK_FILE_H_

// The work files kesto-adif writes beside the log before they replace its
// files together (logdata/log_replacement.h): written front to back,
// flushed to disk, every failure kept for Finish.

#include <cstddef>
#include <string>
#include <string_view>

namespace kesto::adif {

class WorkFile {
 public:
  // Creates or empties `name` (an existing name of any case kept).
  explicit WorkFile(std::string_view name);
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  void Append(const void* data, std::size_t size);
  // Flushes and closes; false with `error` set when anything failed.
  bool Finish(std::string& error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  int errno_ = 0;
};

// Appends the whole file `from` (any case) to `to`; false when it cannot be read.
bool CopyFile(std::string_view from, WorkFile& to);

}  // namespace kesto::adif

#endif  // KESTO_ADIF_WORK_FILE_H_
