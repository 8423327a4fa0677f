/*
 * Finds one service's account in the user's credentials file. The file is opened first and then
 * judged by its descriptor, so the checks and the reading concern the same file. Its content is
 * searched line by line until a complete entry for the service turns up. The views cut from a line
 * point into that buffer, so the account is copied out before the buffer is overwritten.
 */
#include "callbook/credentials.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kesto::callbook {
namespace {

constexpr std::size_t kMaxFile = 64 * 1024;

// explicit_bzero is used because a plain memset just before memory is released may be optimised
// away. It has to come before clear(), which sets the size to 0.
void Wipe(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Cuts the first word off line and leaves the remainder: "qrz ab c d" gives "qrz" and leaves " ab
// c d".
std::string_view NextWord(std::string_view& line) {
  line = TrimBlanks(line);
  std::size_t end = line.find_first_of(" \t");
  std::string_view word = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return word;
}

}  // namespace

Credentials::~Credentials() { Wipe(password); }

std::string CredentialsPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return std::string(xdg) + "/kesto/callbook";
  }
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/kesto/callbook";
}

std::optional<Credentials> ReadCredentials(const std::string& path, std::string_view service,
                                           std::string* error) {
  // O_NOFOLLOW refuses a symbolic link as the last path component, and O_NONBLOCK keeps the open
  // from hanging on a FIFO, which the check below then rejects.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    *error = path + ": " + strerror(errno);
    return std::nullopt;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    *error = path + ": not a regular file of yours";
    return std::nullopt;
  }
  if ((st.st_mode & 077) != 0) {
    close(fd);
    *error = path + ": readable by others; make it yours alone (chmod 600)";
    return std::nullopt;
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    if (content.size() > kMaxFile) break;
  }
  explicit_bzero(buffer, sizeof buffer);
  close(fd);
  std::optional<Credentials> found;
  std::string_view rest = content;
  while (!rest.empty() && !found) {
    std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    if (TrimBlanks(line).starts_with("#")) continue;
    if (NextWord(line) != service) continue;
    std::string_view user = NextWord(line);
    // Only the ends are trimmed, so a password may contain blanks: "ab c d" gives user "ab" and
    // password "c d".
    std::string_view password = TrimBlanks(line);
    if (user.empty() || password.empty()) continue;
    found.emplace();
    found->user = user;
    found->password = password;
  }
  Wipe(content);
  if (!found) *error = path + ": no line for " + std::string(service);
  return found;
}

}  // namespace kesto::callbook
