/*
 * Checks the text of a signal report against a table of values and modes.
 */
#include "logdata/report_text.h"

#include <gtest/gtest.h>

#include "logdata/mode_codes.h"

namespace kesto::logdata {
namespace {

// The sign depends on the value as well as the mode: in RTTY 5 gives +05 but 599 stays 599, and in
// FT8 0 has no sign.
TEST(ReportText, DigitalModesAreSignedDbWithTwoDigitsOthersThePlainNumber) {
  struct Case {
    std::int16_t value;
    int mode;
    const char* text;
  } cases[] = {
      {5, kModeFt8, "+05"},
      {-3, kModeFt8, "-03"},
      {-15, kModeFt4, "-15"},
      {0, kModeFt8, "0"},
      {12, kModePsk31, "+12"},
      {-24, kModeJs8, "-24"},
      {599, 2, "599"},
      {57, ModeCode("SSB"), "57"},
      {-3, 2, "-3"},
      {5, ModeCode("RTTY"), "+05"},
      {599, ModeCode("RTTY"), "599"},
      {-100, kModeFt8, "-100"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReportText(c.value, c.mode), c.text) << c.value << " in mode " << c.mode;
}

}  // namespace
}  // namespace kesto::logdata
