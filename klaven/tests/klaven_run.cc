/*
 * Runs programs as child processes for the tests, keeps what they print, and provides scratch
 * directories and file helpers. Start forks and execs with stdout and stderr sent to files in a
 * new TempDir; Wait reaps that child and reads the files back into a RunResult. The capture
 * directory is removed along with its Started, so a Started must live until Wait returns.
 */
#include "klaven/tests/klaven_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace kesto::klaven::testing {
namespace {

void RemoveTree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string child = path + "/" + name;
      // A symbolic link to a directory is reported as DT_LNK, so it is unlinked itself and its
      // target keeps its contents.
      if (e->d_type == DT_DIR) {
        RemoveTree(child);
      } else {
        unlink(child.c_str());
      }
    }
    closedir(d);
  }
  rmdir(path.c_str());
}

// A started child and where its output goes.
struct Started {
  pid_t pid;
  std::unique_ptr<TempDir> capture;
};

Started Start(const std::string& program, const RunSpec& spec) {
  // Made before the fork so that parent and child share the paths. Output goes to files, not
  // pipes, so a child can't block on a full pipe while the parent waits for another one.
  auto capture = std::make_unique<TempDir>();
  std::string out_path = *capture / "stdout";
  std::string err_path = *capture / "stderr";
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child leaves with _exit so that it does not flush stdio buffers copied by fork. It
    // changes directory before the opens, so a relative stdin_path is taken from cwd.
    if (!spec.cwd.empty() && chdir(spec.cwd.c_str()) != 0) _exit(126);
    int in = open(spec.stdin_path.empty() ? "/dev/null" : spec.stdin_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (spec.file_size_limit > 0) {
      struct rlimit limit{static_cast<rlim_t>(spec.file_size_limit),
                          static_cast<rlim_t>(spec.file_size_limit)};
      // An ignored signal stays ignored across exec. A write past the limit then fails with EFBIG
      // instead of killing the program.
      signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : spec.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return Started{pid, std::move(capture)};
}

RunResult Wait(const Started& started) {
  int status = 0;
  waitpid(started.pid, &status, 0);
  RunResult r;
  // 126 means that the child's setup failed, 127 that execv did.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(*started.capture / "stdout");
  r.err = ReadFile(*started.capture / "stderr");
  return r;
}

}  // namespace

RunResult RunProgram(const RunSpec& spec) { return Wait(Start(KLAVEN_BINARY, spec)); }

std::vector<RunResult> RunTogether(const std::vector<RunSpec>& specs) {
  std::vector<Started> started;
  for (const RunSpec& spec : specs) started.push_back(Start(KLAVEN_BINARY, spec));
  std::vector<RunResult> results;
  // Waiting in starting order gives the results in the order of specs, whichever child ends first.
  for (const Started& s : started) results.push_back(Wait(s));
  return results;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/klaven-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() { RemoveTree(path_); }

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  // A file that is empty or can't be opened gives an empty string.
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t lf = data.find('\n', start);
    // A last part without '\n' is kept as it is: "a\nb" gives "a\n" and "b". Empty data gives no
    // parts.
    size_t end = lf == std::string::npos ? data.size() : lf + 1;
    lines.push_back(data.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string GnuSort(const std::string& path) {
  TempDir dir;
  std::string out = dir / "sorted";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("LC_ALL", "C", 1);
    execlp("sort", "sort", "-o", out.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("sort failed");
  return ReadFile(out);
}

}  // namespace kesto::klaven::testing
