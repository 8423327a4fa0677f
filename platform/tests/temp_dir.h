#ifndef KESTO_PLATFORM_TESTS_TEMP_DIR_H_
#define KESTO_PLATFORM_TESTS_TEMP_DIR_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kesto::platform::testing {

// Runs a test inside a fresh temporary directory and returns to the old
// working directory (removing the temporary one) afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  const std::filesystem::path& dir() const { return dir_; }

  static void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Writes a program file with its execute bits set (tests only: the
  // programs never start anything through a shell).
  static void WriteScript(const std::string& name, const std::string& body) {
    WriteBytes(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(name, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
  }
  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
};

}  // namespace kesto::platform::testing

#endif  // KESTO_PLATFORM_TESTS_TEMP_DIR_H_
