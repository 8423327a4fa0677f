/*
 * Checks how a flat list of items becomes a set of call prefixes and how that set decides whether
 * a call is DX. Most checks use a small list held in memory, which has a country name, its
 * prefixes and a "99" for each group, and a "999" that ends the list. The last test loads the
 * shipped data file and also asks for one that does not exist.
 */
#include "kesto/maint/prefix_text.h"

#include <gtest/gtest.h>

#include "kesto/maint/tests/maint_fixture.h"

namespace kesto::maint {
namespace {

const std::vector<std::string> kItems = {"Fiji",  "3D2*", "99", "Yemen",  "Y2>850101<901002",
                                         "7O",    "99",   "Hawaii", "KH6", "99",
                                         "Germany", "DL", "99", "999", "Ignored", "ZZ", "99"};

TEST(PrefixTextTest, PrefixesWithoutStarsAndQualifiers) {
  PrefixText text = PrefixText::FromItems(kItems);
  // The five are 3D2, Y2, 7O, KH6 and DL: country names are not counted, and ZZ comes after "999".
  EXPECT_EQ(text.size(), 5u);
  for (const char* p : {"3D2", "3D2 ", "Y2", "7O", "KH6", "DL"}) EXPECT_TRUE(text.Has(p)) << p;
  for (const char* p : {"3D2*", "Y2>8", "ZZ", "Fiji", "W"}) EXPECT_FALSE(text.Has(p)) << p;
}

// A listed prefix on either side of the slash makes the call DX, so W1AW/KH6 and KH6/W1AW agree,
// while a plain /P changes nothing.
TEST(PrefixTextTest, DxByTheRightPartOfTheCall) {
  PrefixText text = PrefixText::FromItems(kItems);
  struct Case {
    const char* call;
    bool dx;
  } cases[] = {
      {"DL1ABC", true},  {"DL1ABC/P", true}, {"W1AW/KH6", true}, {"KH6/W1AW", true},
      {"W1AW", false},   {"3D2AB", true},    {"Y22A", true},     {"W1AW/P", false},
      {"DL/W1AW", true}, {"W1AW/", false},   {"/P", false},      {"", false},
      {"KH6XX", true},   {"KH7XX", false},
  };
  for (const Case& c : cases) EXPECT_EQ(text.IsDx(c.call), c.dx) << c.call;
}

TEST(PrefixTextTest, FileWithoutEndItemsStopsAtItsEnd) {
  // DL is followed by neither "99" nor "999" and must still be kept.
  PrefixText cut = PrefixText::FromItems({"Fiji", "3D2*", "99", "Germany", "DL"});
  EXPECT_TRUE(cut.Has("3D2"));
  EXPECT_TRUE(cut.Has("DL"));
  EXPECT_EQ(cut.size(), 2u);
}

TEST(PrefixTextTest, ReadsTheShippedList) {
  PrefixText shipped = PrefixText::Load(std::string(KESTO_DATA_SOURCE_DIR) + "/DXCC.DAT");
  EXPECT_GT(shipped.size(), 300u);
  EXPECT_TRUE(shipped.IsDx("3D2AG"));  // Fiji, a starred prefix
  EXPECT_TRUE(shipped.IsDx("3Y0J"));   // Bouvet
  EXPECT_FALSE(shipped.IsDx("W1AW"));  // the USA proper is not in the list
  EXPECT_EQ(PrefixText::Load("NO-SUCH.DAT").size(), 0u);
}

}  // namespace
}  // namespace kesto::maint
