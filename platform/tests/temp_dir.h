#ifndef KESTO_PLATFORM_TESTS_TEMP_DIR_H_
#define KESTO_PLATFORM_TESTS_TEMP_DIR_H_

#include <filesystem>
#include <string>

#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

namespace kesto::platform::testing {

// Runs a test inside a fresh temporary directory (the test support's), with
// the byte helpers at hand.
class TempDirTest : public test_support::TempDirTest {
 protected:
  static void WriteBytes(const std::string& name, const std::string& bytes) {
    test_support::WriteBytes(name, bytes);
  }
  static std::string ReadBytes(const std::string& name) { return test_support::ReadBytes(name); }
  // Writes a program file with its execute bits set (tests only: the
  // programs never start anything through a shell).
  static void WriteScript(const std::string& name, const std::string& body) {
    WriteBytes(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(name, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
  }
};

}  // namespace kesto::platform::testing

#endif  // KESTO_PLATFORM_TESTS_TEMP_DIR_H_
