#ifndef KESTO_MAINT_WORK_FILE_H_
#define KESTO_MAINT_WORK_FILE_H_

// A work file of the maintenance run written through a large buffer. Every
// failure (a full disk, a write error) is kept and reported by Finish, never
// fatal: the run then removes its work files and leaves the log alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::maint {

class WorkFile {
 public:
  // Creates or empties `name` (an existing name of any case kept).
  explicit WorkFile(std::string_view name);
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  void Append(const void* data, std::size_t size);
  void Append(std::string_view text) { Append(text.data(), text.size()); }
  // Writes what is buffered, fsyncs when `sync`, closes. False with *error
  // ("cannot write NAME: reason") when anything failed since the start.
  bool Finish(bool sync, std::string* error);

 private:
  void Flush();
  std::string name_;
  int fd_ = -1;
  int errno_ = 0;  // the first failure
  std::vector<std::uint8_t> buffer_;
};

}  // namespace kesto::maint

#endif  // KESTO_MAINT_WORK_FILE_H_
