#ifndef KESTO_VANDRELL_TESTS_SETUP_DIR_H_
#define KESTO_VANDRELL_TESTS_SETUP_DIR_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "index/idx.h"
#include "platform/clock.h"

namespace kesto::vandrell {

// Runs each test in a fresh empty directory with the clock fixed, and offers
// small readers of what the setup program left there.
class SetupDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The delivered reference files come from a directory of the test's own.
    reference_dir_ = dir_.string() + "-delivered";
    std::filesystem::create_directory(reference_dir_);
    setenv("KESTO_DATA_DIR", reference_dir_.c_str(), 1);
    std::filesystem::current_path(dir_);
    platform::SetClock(&clock_);
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
    unsetenv("KESTO_DATA_DIR");
    std::filesystem::remove_all(reference_dir_);
  }

  static std::vector<std::uint8_t> ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

  // Every (key, record) of an index file, in key order.
  static std::vector<std::pair<std::string, std::int32_t>> IndexEntries(const std::string& name) {
    constexpr int kSlot = 4;
    index::IdxOpen(name.c_str(), 1, kSlot);
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (std::int32_t r = index::IdxFirst(kSlot); r != -1; r = index::IdxNext(kSlot)) {
      entries.emplace_back(index::IdxCurrentKey(kSlot), r);
    }
    index::IdxClose(kSlot);
    return entries;
  }

  platform::ManualClock clock_{{1996, 3, 7, 14, 5, 0}};
  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
  std::filesystem::path reference_dir_;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_TESTS_SETUP_DIR_H_
