#ifndef KESTO_KLAVEN_TESTS_KLAVEN_RUN_H_
#define KESTO_KLAVEN_TESTS_KLAVEN_RUN_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace kesto::klaven::testing {

// What one run of the klaven program did.
struct RunResult {
  int exit_code = -1;  // -1: ended by a signal
  std::string out;     // standard output
  std::string err;     // standard error
};

struct RunSpec {
  std::vector<std::string> args = {};
  std::string cwd = {};       // directory to run in
  std::string stdin_path = {};  // empty: /dev/null
  off_t file_size_limit = 0;  // RLIMIT_FSIZE for the child when > 0
};

// Runs the klaven binary built with the tests (fork and exec, no shell).
RunResult RunProgram(const RunSpec& spec);

// Starts one klaven for each RunSpec, all before waiting for any, and returns
// their results in the order given.
std::vector<RunResult> RunTogether(const std::vector<RunSpec>& specs);

// A fresh directory removed with its contents at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries in the directory, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);

// Splits after each '\n' (each part keeps its line end).
std::vector<std::string> SplitLines(const std::string& data);

// Sorted the way `LC_ALL=C sort` does: runs GNU sort on the file.
std::string GnuSort(const std::string& path);

}  // namespace kesto::klaven::testing

#endif  // KESTO_KLAVEN_TESTS_KLAVEN_RUN_H_
