// The printed listing's bytes and the printer it goes to.
#include "kesto/awards/award_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/tests/env_guard.h"
#include "platform/tests/temp_dir.h"

namespace kesto::awards {
namespace {

// 57 rows are one more than a page holds: the 56th is followed by a form feed and the headings
// again, and the 57th stands alone on the second page. The three code page 437 characters ending
// each row must come out as |, > and <.
TEST(ListingBytes, HeadingsRowsAndFormFeeds) {
  std::vector<std::string> rows;
  for (int i = 1; i <= 57; ++i) rows.push_back("r" + std::to_string(i) + "\xB3\x10\x11");
  const std::string bytes = ListingBytes("  H", "  ==", "   ", rows);
  std::string expected = "  H\r\n  ==\r\n";
  for (int i = 1; i <= 56; ++i) expected += "   r" + std::to_string(i) + "|><\r\n";
  expected += "\f  H\r\n  ==\r\n   r57|><\r\n\f";
  EXPECT_EQ(bytes, expected);
}

// A form feed found first at the last byte proves there is just one, so 56 rows start no second
// page. Without rows the headings are still printed.
TEST(ListingBytes, AFullPageEndsWithoutAnEmptyOne) {
  const std::vector<std::string> rows(56, "x");
  const std::string bytes = ListingBytes("H", "=", "", rows);
  EXPECT_EQ(bytes.find('\f'), bytes.size() - 1);
  EXPECT_EQ(ListingBytes("H", "=", "", {}), "H\r\n=\r\n\f");
}

class PrintListingTest : public platform::testing::TempDirTest {};

TEST_F(PrintListingTest, GoesToThePrinterOrReportsItCannot) {
  platform::testing::EnvGuard env("KESTO_PRINTER");
  {
    env.Set((dir() / "LPT").string());
    EXPECT_TRUE(PrintListing("abc\f"));
    // The second call must add to the first one's output, not replace it.
    EXPECT_TRUE(PrintListing("d"));
    std::ifstream in(dir() / "LPT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abc\fd");
  }
  env.Set((dir() / "no-such-dir" / "LPT").string());
  EXPECT_FALSE(PrintListing("abc"));
}

}  // namespace
}  // namespace kesto::awards
