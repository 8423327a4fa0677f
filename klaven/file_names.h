#ifndef KESTO_KLAVEN_FILE_NAMES_H_
#define KESTO_KLAVEN_FILE_NAMES_H_

#include <string>

namespace kesto::klaven {

// The path of an existing entry named `name` without regard to case (an
// exact match preferred; only the last component is matched that way), or
// `name` itself when there is none.
std::string ResolveName(const std::string& name);

// The directory part of `name` (up to its last '/'), or "" when it has none.
std::string DirectoryOf(const std::string& name);

// `dir` and `file` joined with a '/' unless `dir` already ends with one.
std::string JoinPath(const std::string& dir, const std::string& file);

// The current directory, or "." if it cannot be read.
std::string CurrentDirectory();

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_FILE_NAMES_H_
