/*
 * Makes a uniquely named directory and, if asked, enters it; the destructor steps back out before
 * deleting the tree.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kesto::test_support {

TempDir::TempDir(std::string_view prefix, Enter enter) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory: " + std::string(strerror(errno)));
  path_ = pattern;
  if (enter == Enter::kYes) {
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // An empty old_dir_ means the directory was never entered.
  if (!old_dir_.empty()) std::filesystem::current_path(old_dir_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace kesto::test_support
