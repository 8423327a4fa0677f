// The printed text of single fields of a record.
#include "kesto/reports/record_render.h"

#include <gtest/gtest.h>

#include "logdata/mode_codes.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

// In FT8 and FT4 the number gets a sign and two digits, so 5 prints as "+05"; mode 2 prints it
// plain, as in "599". A report of 0 gives one blank, not "+00".
TEST(FieldText, ReportsOfDigitalModesPrintAsSignedDb) {
  struct Case {
    std::int16_t mode;
    std::int16_t sent, rcvd;
    const char* sent_text;
    const char* rcvd_text;
  } cases[] = {
      {logdata::kModeFt8, 5, -3, "+05", "-03"},
      {logdata::kModeFt4, -15, 12, "-15", "+12"},
      {2, 599, 579, "599", "579"},
      {logdata::kModeFt8, 0, -3, " ", "-03"},
  };
  // Both lines are 3 columns long, just enough for a sign and two digits or for "599".
  DefinitionLine sent{.line_code = 1, .field_code = kFieldSntRst, .length = 3};
  DefinitionLine rcvd{.line_code = 1, .field_code = kFieldRcvRst, .length = 3};
  for (const Case& c : cases) {
    logdata::LogRecord r = logdata::EmptyContact();
    logdata::SetInt(r, f::Mode, c.mode);
    logdata::SetInt(r, f::SntRST, c.sent);
    logdata::SetInt(r, f::RcvRST, c.rcvd);
    EXPECT_EQ(FieldText(r, sent, {}), c.sent_text) << c.mode << " " << c.sent;
    EXPECT_EQ(FieldText(r, rcvd, {}), c.rcvd_text) << c.mode << " " << c.rcvd;
  }
}

}  // namespace
}  // namespace kesto::reports
