#include "klaven/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto::klaven {
namespace {

// The first line feed of the range, never one just past it (the slack after
// the range holds line feeds to catch a search that looks too far), at
// every length and place across the vector, word and memchr stretches.
TEST(FindLineFeedTest, FindsTheFirstLineFeedOfItsRangeOnly) {
  for (size_t n = 0; n <= 100; ++n) {
    for (size_t at = 0; at <= n; ++at) {  // at == n: no line feed inside
      std::vector<uint8_t> buf(n + kCopySlack, '\n');
      for (size_t i = 0; i < n; ++i) buf[i] = i == at ? '\n' : 'x';
      if (at + 1 < n) buf[at + 1] = '\n';  // a second one after the first
      uint8_t* found = FindLineFeed(buf.data(), n);
      if (at < n) {
        EXPECT_EQ(found, buf.data() + at) << "n " << n << " at " << at;
      } else {
        EXPECT_EQ(found, nullptr) << "n " << n;
      }
    }
  }
}

}  // namespace
}  // namespace kesto::klaven
