/*
 * Checks a screen against its stored text, row by row. Both texts are split into lines first, and
 * only rows that differ reach the failure message. In update mode nothing is compared: the file is
 * overwritten and the check succeeds.
 */
#include "tests/support/screen_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace kesto::test_support {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the newline and adds no row after a final one, so "a\nb\n" and "a\nb" both give
  // two rows. The newline added when storing a screen therefore makes no difference.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

::testing::AssertionResult ScreenMatchesFile(const std::string& screen, const std::string& path) {
  const std::filesystem::path file = std::filesystem::path(KESTO_SOURCE_DIR) / path;
  const char* update = std::getenv("KESTO_UPDATE_SCREENS");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << screen << "\n";
    // A failed open leaves the stream failed, so this also catches that.
    if (!out) return ::testing::AssertionFailure() << "cannot write " << file;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure()
           << "no stored screen " << file << " (write it with KESTO_UPDATE_SCREENS=1)";
  std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> expected = Lines(stored), shown = Lines(screen);
  if (expected == shown) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "the screen differs from " << path << ":\n";
  // Runs to the longer of the two, so a missing row is reported as well.
  for (std::size_t row = 0; row < std::max(expected.size(), shown.size()); ++row) {
    const std::string e = row < expected.size() ? expected[row] : "(no row)";
    const std::string s = row < shown.size() ? shown[row] : "(no row)";
    if (e == s) continue;
    failure << "row " << row << " stored |" << e << "|\n"
            << "row " << row << " shown  |" << s << "|\n";
  }
  return failure;
}

}  // namespace kesto::test_support
