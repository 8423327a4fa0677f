// Names from the licence files and the services into code page 437.
#include "callbook/text_cp437.h"

#include <gtest/gtest.h>

namespace kesto::callbook {
namespace {

TEST(TextCp437Test, Utf8AndLatin1IntoTheCodePage) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Smith", "Smith"},
      {"Jos\xE9 Mu\xF1oz", "Jos\x82 Mu\xA4oz"},             // Latin-1
      {"Jos\xC3\xA9 Mu\xC3\xB1oz", "Jos\x82 Mu\xA4oz"},     // the same in UTF-8
      {"\xC5\x81ukasz W\xC3\xB3jcik", "Lukasz W\xA2jcik"},  // no Ł in the code page
      {"M\xFCller \xDF", "M\x81ller \xE1"},                 // Latin-1 ü, ß
      {"  two   blanks\t ", "two blanks"},
      {"bell\x07 and \x7F del", "bell and del"},
      {"\xC3", "A"},                        // no valid UTF-8: Latin-1 Ã, which the code page lacks
      {"\xE2\x82\xAC 5", "E 5"},            // the euro sign
      {"\xF0\x9F\x98\x80 smile", "smile"},  // nothing near: dropped
  };
  for (const Case& c : cases) EXPECT_EQ(ToCp437(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kesto::callbook
