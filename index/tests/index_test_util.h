#ifndef KESTO_INDEX_TESTS_INDEX_TEST_UTIL_H_
#define KESTO_INDEX_TESTS_INDEX_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "index/check.h"
#include "index/idx.h"
#include "index/idx_fatal.h"
#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

namespace kesto::index::testing {

// What a fatal report would have said; thrown instead of ending the process.
struct FatalReport {
  int code;
  long number;
};

inline void ThrowFatal(int code, long number) { throw FatalReport{code, number}; }

// Runs each test in a fresh temporary directory with the fatal report turned
// into an exception, and abandons whatever the engine still holds afterwards.
class IndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_dir_.emplace("kesto-idx");
    dir_ = temp_dir_->path();
    SetIdxFatalHandler(ThrowFatal);
  }
  void TearDown() override {
    IdxAbandonAll();
    SetIdxFatalHandler(nullptr);
    temp_dir_.reset();
  }

  static std::string ReadBytes(const std::string& name) { return test_support::ReadBytes(name); }
  static void WriteBytes(const std::string& name, const std::string& bytes) {
    test_support::WriteBytes(name, bytes);
  }
  static long FileSize(const std::string& name) {
    return static_cast<long>(std::filesystem::file_size(name));
  }
  static CheckResult Check(const std::string& name) { return CheckIndexFile(name); }

  // Every entry of `slot` in key order, as "KEY=RECNO".
  static std::vector<std::string> Walk(int slot) {
    std::vector<std::string> out;
    for (int32_t r = IdxFirst(slot); r != -1; r = IdxNext(slot)) {
      out.push_back(std::string(IdxCurrentKey(slot)) + "=" + std::to_string(r));
    }
    return out;
  }
  static std::vector<std::string> WalkBackward(int slot) {
    std::vector<std::string> out;
    for (int32_t r = IdxLast(slot); r != -1; r = IdxPrev(slot)) {
      out.insert(out.begin(), std::string(IdxCurrentKey(slot)) + "=" + std::to_string(r));
    }
    return out;
  }

  std::optional<test_support::TempDir> temp_dir_;
  std::filesystem::path dir_;
};

// Little-endian fields of a file image, for byte-level checks.
inline int32_t Long(const std::string& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                              static_cast<uint8_t>(b[at + 2]) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}
inline int Short(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
inline void PutLongAt(std::string& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
}
inline void PutShortAt(std::string& b, size_t at, int v) {
  b[at] = static_cast<char>(v & 0xff);
  b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

}  // namespace kesto::index::testing

#endif  // KESTO_INDEX_TESTS_INDEX_TEST_UTIL_H_
