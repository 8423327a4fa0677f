#ifndef KESTO_TESTS_SUPPORT_TEMP_DIR_H_
#define KESTO_TESTS_SUPPORT_TEMP_DIR_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::test_support {

// A fresh temporary directory, removed with everything in it at the end of
// the object. Unless told otherwise it is the current directory meanwhile,
// and the old one comes back afterwards.
class TempDir {
 public:
  enum class Enter { kYes, kNo };
  explicit TempDir(std::string_view prefix = "kesto-test", Enter enter = Enter::kYes);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_dir_;
  std::filesystem::path path_;
};

// Runs each test inside a fresh temporary directory.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.emplace(); }
  void TearDown() override { dir_.reset(); }
  const std::filesystem::path& dir() const { return dir_->path(); }

 private:
  std::optional<TempDir> dir_;
};

}  // namespace kesto::test_support

#endif  // KESTO_TESTS_SUPPORT_TEMP_DIR_H_
