/*
 * Creates a sort's temporary files under random names and clears away those that killed sorts left
 * behind. Creation and clearing meet through two things: the name pattern, where IsWorkFileName
 * must accept what Suffix makes, and a flock lock, which lasts while the creating sort has the
 * file open. A regular file whose name fits and whose lock can be taken counts as left behind.
 */
#include "klaven/work_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "klaven/file_names.h"

namespace kesto::klaven {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kSuffixLength = 8;
constexpr int kAttempts = 100;

uint64_t RandomBits() {
  uint64_t v = 0;
  if (getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v)) return v;
  // No entropy yet: the clock and the process id still differ between sorts.
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<uint64_t>(now) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(getpid());
}

bool AllOf(const std::string& text, std::size_t from, std::size_t length, const char* letters) {
  if (text.size() != from + length) return false;
  for (std::size_t i = from; i < text.size(); ++i) {
    // strchr also finds the zero that ends the letters, so a zero byte needs its own test.
    if (std::strchr(letters, text[i]) == nullptr || text[i] == '\0') return false;
  }
  return true;
}

constexpr char kTempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string Suffix() {
  uint64_t bits = RandomBits();
  std::string s(kSuffixLength, 'A');
  for (char& c : s) {
    // Writes the bits in base 36, lowest digit first: 37 gives B, B and then six As. The sizeof
    // counts the closing zero, hence the minus one.
    c = kLetters[bits % (sizeof kLetters - 1)];
    bits /= sizeof kLetters - 1;
  }
  return s;
}

}  // namespace

NewWorkFile CreateWorkFile(const std::string& dir, const std::string& prefix, WorkFile slot,
                           int code, const std::string& message) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path = JoinPath(dir, prefix + "." + Suffix());
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      LockWorkFile(fd);
      RegisterWorkFile(slot, path);
      return NewWorkFile{fd, path};
    }
    // EEXIST, which O_EXCL also gives for a symbolic link, is worth another suffix. Other errors,
    // such as a missing directory, would not go away with a new name.
    if (errno != EEXIST) break;
  }
  FailWithErrno(code, message + JoinPath(dir, prefix));
}

// The kernel drops the lock when the last descriptor of the open file closes, so a killed sort
// leaves no lock behind.
void LockWorkFile(int fd) { flock(fd, LOCK_EX | LOCK_NB); }

bool IsWorkFileName(const std::string& name) {
  for (const char* prefix : {"SORT.$$$.", "SORT.K$$."}) {
    if (name.compare(0, std::strlen(prefix), prefix) == 0) {
      return AllOf(name, std::strlen(prefix), kSuffixLength, kLetters);
    }
  }
  return name.compare(0, 7, "KLAVEN.") == 0 && AllOf(name, 7, 6, kTempLetters);
}

int RemoveLeftWorkFiles(const std::string& dir) {
  DIR* entries = opendir(dir.empty() ? "." : dir.c_str());
  if (entries == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(entries)) {
    if (!IsWorkFileName(entry->d_name)) continue;
    const std::string path = JoinPath(dir.empty() ? "." : dir, entry->d_name);
    struct stat st;
    // Links are passed over, and so is a FIFO, on which the open below would wait for a writer.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A sort still running holds its lock: only a killed one's files go.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0) ++removed;
    close(fd);
  }
  closedir(entries);
  return removed;
}

}  // namespace kesto::klaven
