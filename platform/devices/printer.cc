#include "platform/devices/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/devices/spawn.h"

namespace kesto::platform {
namespace {

// Bytes are gathered and written in blocks; a report writes many short lines.
constexpr std::size_t kBlockSize = 8192;

// The printer as a file descriptor: a file or device opened for appending,
// or the write end of a pipe to a spawned command (`child` >= 0).
class FdPrinter : public Printer {
 public:
  FdPrinter(int fd, pid_t child) : fd_(fd), child_(child) {}
  ~FdPrinter() override { Close(); }

  void Write(std::string_view bytes) override {
    if (fd_ < 0 || failed_) return;
    pending_.append(bytes);
    if (pending_.size() >= kBlockSize) Flush();
  }

  bool Close() override {
    if (fd_ < 0) return !failed_;
    Flush();
    if (close(fd_) != 0 && errno == EIO) failed_ = true;
    fd_ = -1;
    if (child_ >= 0) {
      // The command has the whole output once its input is closed.
      if (WaitForChild(child_) != 0) failed_ = true;
      child_ = -1;
    }
    return !failed_;
  }

 private:
  void Flush() {
    std::size_t done = 0;
    while (!failed_ && done < pending_.size()) {
      const ssize_t put = write(fd_, pending_.data() + done, pending_.size() - done);
      if (put < 0 && errno == EINTR) continue;
      // EPIPE: the command ended early. The rest of the report is dropped.
      if (put <= 0) failed_ = true;
      if (put > 0) done += static_cast<std::size_t>(put);
    }
    pending_.clear();
  }

  int fd_;
  pid_t child_;
  bool failed_ = false;
  std::string pending_;
};

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::unique_ptr<Printer> OpenCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) return nullptr;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  // The command's own output would scribble over the forms on the screen.
  SpawnOptions options;
  options.stdin_fd = fds[0];
  options.quiet_output = true;
  const pid_t pid = SpawnProgram(argv, options);
  close(fds[0]);
  if (pid < 0) {
    close(fds[1]);
    return nullptr;
  }
  return std::make_unique<FdPrinter>(fds[1], pid);
}

std::unique_ptr<Printer> OpenPath(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<FdPrinter>(fd, -1);
}

}  // namespace

std::unique_ptr<Printer> Printer::Open() {
  // A printer command that ends early must not end the program with it; the
  // failed write is reported by Close instead.
  std::signal(SIGPIPE, SIG_IGN);
  const char* target = std::getenv("KESTO_PRINTER");
  if (target != nullptr && *target != '\0') {
    const std::string_view text(target);
    if (text.front() == '|') return OpenCommand(SplitWords(text.substr(1)));
    return OpenPath(std::string(text));
  }
  if (const auto lp = FindOnPath("lp")) return OpenCommand({*lp, "-o", "raw"});
  return nullptr;
}

}  // namespace kesto::platform
