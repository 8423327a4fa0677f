#ifndef KESTO_TESTS_SUPPORT_SCREEN_FILE_H_
#define KESTO_TESTS_SUPPORT_SCREEN_FILE_H_

// Whole-screen comparisons: the 80x25 screen of a form (HeadlessTerminal's
// ScreenText, UTF-8, 25 lines) against the one stored in a file of the
// source tree, so that a layout change shows as the rows that differ.

#include <gtest/gtest.h>

#include <string>

namespace kesto::test_support {

// Success when `screen` equals the stored file `path` (relative to the
// source tree, e.g. "kesto/shell/tests/screens/mainmenu.txt"); otherwise
// every row that differs, expected and shown. With KESTO_UPDATE_SCREENS=1 in
// the environment the file is written from `screen` instead: to take a
// layout change on purpose, then read the diff before committing it.
::testing::AssertionResult ScreenMatchesFile(const std::string& screen, const std::string& path);

}  // namespace kesto::test_support

#endif  // KESTO_TESTS_SUPPORT_SCREEN_FILE_H_
