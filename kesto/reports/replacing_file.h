#ifndef KESTO_KESTO_REPORTS_REPLACING_FILE_H_
#define KESTO_KESTO_REPORTS_REPLACING_FILE_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace kesto::reports {

// A file written whole beside the one it replaces: the bytes go to a work
// file (the target's name plus ".$$$"), and Commit forces them to disk and
// renames the work file over the target. Until then the old file stays as it
// was; a ReplacingFile dropped without Commit removes its work file. Failures
// to create, write or rename are platform errors.
class ReplacingFile {
 public:
  // `name` is matched without regard to case; a new file gets the upper-case
  // name.
  explicit ReplacingFile(std::string_view name);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::string work_;
  std::FILE* file_ = nullptr;
};

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_REPLACING_FILE_H_
