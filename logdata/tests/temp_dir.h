#ifndef KESTO_LOGDATA_TESTS_TEMP_DIR_H_
#define KESTO_LOGDATA_TESTS_TEMP_DIR_H_

#include <filesystem>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

namespace kesto::logdata::testing {

// A fresh temporary directory made current for the life of the object.
using TempDir = test_support::TempDir;

inline std::vector<unsigned char> ReadAll(const std::filesystem::path& file) {
  return test_support::ReadByteVector(file);
}

inline void WriteAll(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  test_support::WriteBytes(file, bytes);
}

}  // namespace kesto::logdata::testing

#endif  // KESTO_LOGDATA_TESTS_TEMP_DIR_H_
