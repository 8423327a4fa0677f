/*
 * Creates a work file by drawing random suffixes until an exclusive open succeeds, then registers
 * the path and returns it with the open descriptor. A name clash leads to another draw. Any other
 * error, or a hundredth clash, ends in FailWithErrno.
 */
#include "klaven/work_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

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

std::string Suffix() {
  uint64_t bits = RandomBits();
  std::string s(kSuffixLength, 'A');
  for (char& c : s) {
    // Takes the lowest base-36 digit; eight of them use 36^8, about 2.8 trillion values, so 64
    // bits do not run out.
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
      RegisterWorkFile(slot, path);
      return NewWorkFile{fd, path};
    }
    // Only a taken name is worth another suffix; a missing directory, say, would fail the same way
    // each time.
    if (errno != EEXIST) break;
  }
  FailWithErrno(code, message + JoinPath(dir, prefix));
}

}  // namespace kesto::klaven
