#ifndef KESTO_TESTS_SUPPORT_SCREEN_TEXT_H_
#define KESTO_TESTS_SUPPORT_SCREEN_TEXT_H_

// The expected 80x25 screen of a whole-screen comparison: the rows given (as
// UTF-8 text, filled up with blanks to 80 columns), every other row blank.

#include <map>
#include <string>

namespace kesto::test_support {

inline std::string WholeScreen(const std::map<int, std::string>& rows) {
  std::string screen;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    if (auto it = rows.find(row); it != rows.end()) line = it->second;
    int columns = 0;
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
    line.append(columns < 80 ? 80 - columns : 0, ' ');
    screen += line;
    if (row < 24) screen += "\n";
  }
  return screen;
}

}  // namespace kesto::test_support

#endif  // KESTO_TESTS_SUPPORT_SCREEN_TEXT_H_
