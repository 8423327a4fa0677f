/*
 * Splits and joins paths and finds existing files whatever the case of their names. ResolveName
 * takes the last component off with DirectoryOf, searches that directory and puts the result
 * together with JoinPath.
 */
#include "klaven/file_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace kesto::klaven {

std::string DirectoryOf(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return "";
  // For "/a" the slash is itself the directory; cutting before it would give "", which means no
  // directory.
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  if (dir.back() == '/') return dir + file;
  return dir + "/" + file;
}

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX + 1);
  if (getcwd(buf.data(), buf.size()) == nullptr) return ".";
  return buf.data();
}

std::string ResolveName(const std::string& name) {
  struct stat st;
  // lstat does not follow links, so an exact name wins even if it is a dangling link.
  if (name.empty() || lstat(name.c_str(), &st) == 0) return name;
  std::string dir = DirectoryOf(name);
  size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return name;
  std::string found;
  while (struct dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, base.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  if (found.empty()) return name;
  return dir.empty() ? found : JoinPath(dir, found);
}

}  // namespace kesto::klaven
