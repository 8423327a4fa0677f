#ifndef KESTO_VANDRELL_TESTS_SETUP_DIR_H_
#define KESTO_VANDRELL_TESTS_SETUP_DIR_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "index/idx.h"
#include "platform/devices/clock.h"
#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

namespace kesto::vandrell {

// Runs each test in a fresh empty directory with the clock fixed, and offers
// small readers of what the setup program left there.
class SetupDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The delivered reference files come from a directory of the test's own.
    delivered_.emplace("vandrell-delivered", test_support::TempDir::Enter::kNo);
    reference_dir_ = delivered_->path();
    setenv("KESTO_DATA_DIR", reference_dir_.c_str(), 1);
    work_.emplace("vandrell");
    dir_ = work_->path();
    platform::SetClock(&clock_);
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    work_.reset();
    unsetenv("KESTO_DATA_DIR");
    delivered_.reset();
  }

  static std::vector<std::uint8_t> ReadBytes(const std::string& name) {
    return test_support::ReadByteVector(name);
  }
  static void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    test_support::WriteBytes(name, bytes);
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
  std::optional<test_support::TempDir> delivered_, work_;
  std::filesystem::path dir_;
  std::filesystem::path reference_dir_;
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_TESTS_SETUP_DIR_H_
