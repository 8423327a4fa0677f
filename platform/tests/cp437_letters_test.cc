// The code page's letters beyond A to Z: case in both directions, and the
// nearest letter for one the code page lacks.
#include "platform/terminal/cp437_letters.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kesto::platform {
namespace {

struct CasePair {
  std::uint8_t small;
  std::uint8_t capital;
};

TEST(Cp437LettersTest, SmallLettersAndTheirCapitals) {
  const CasePair pairs[] = {
      {'a', 'A'}, {'z', 'Z'}, {0x81, 0x9A} /* ü Ü */, {0x82, 0x90} /* é É */,
      {0x84, 0x8E} /* ä Ä */, {0x86, 0x8F} /* å Å */, {0x87, 0x80} /* ç Ç */,
      {0x91, 0x92} /* æ Æ */, {0x94, 0x99} /* ö Ö */, {0xA4, 0xA5} /* ñ Ñ */,
  };
  for (const CasePair& p : pairs) {
    SCOPED_TRACE(static_cast<int>(p.small));
    EXPECT_TRUE(Cp437IsLetter(p.small));
    EXPECT_TRUE(Cp437IsLetter(p.capital));
    EXPECT_EQ(Cp437ToUpper(p.small), p.capital);
    EXPECT_EQ(Cp437ToLower(p.capital), p.small);
    EXPECT_EQ(Cp437ToUpper(p.capital), p.capital);
    EXPECT_EQ(Cp437ToLower(p.small), p.small);
  }
}

TEST(Cp437LettersTest, LettersWithoutACapitalAndBytesThatAreNoLetters) {
  // â, è, ß are letters the code page has no capital for.
  for (std::uint8_t b : {std::uint8_t{0x83}, std::uint8_t{0x8A}, std::uint8_t{0xE1}}) {
    EXPECT_TRUE(Cp437IsLetter(b)) << static_cast<int>(b);
    EXPECT_EQ(Cp437ToUpper(b), b) << static_cast<int>(b);
  }
  // Digits, signs, box lines, Greek, the pound sign: no letters, unchanged.
  for (std::uint8_t b : {std::uint8_t{'7'}, std::uint8_t{'\''}, std::uint8_t{0xC4},
                         std::uint8_t{0xE3}, std::uint8_t{0x9C}, std::uint8_t{0xF6}}) {
    EXPECT_FALSE(Cp437IsLetter(b)) << static_cast<int>(b);
    EXPECT_EQ(Cp437ToUpper(b), b) << static_cast<int>(b);
    EXPECT_EQ(Cp437ToLower(b), b) << static_cast<int>(b);
  }
}

TEST(Cp437LettersTest, TheNearestLetterOfOneTheCodePageLacks) {
  struct Nearest {
    char32_t unicode;
    int byte;  // -1: none
  };
  const Nearest cases[] = {
      {U'A', 'A'},   {0x00FC, 0x81} /* ü: its own */, {0x0141, 'L'}, {0x0142, 'l'},
      {0x0150, 'O'}, {0x0151, 'o'}, {0x010D, 'c'},    {0x017D, 'Z'}, {0x0103, 'a'},
      {0x00C3, 'A'}, {0x00D8, 'O'}, {0x00FD, 'y'},    {0x021A, 'T'}, {0x20AC, 'E'},
      {0x201C, '"'}, {0x2013, '-'}, {0x4E2D, -1} /* a CJK letter */, {0x1F600, -1},
  };
  for (const Nearest& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unicode));
    std::optional<std::uint8_t> b = UnicodeToCp437Nearest(c.unicode);
    if (c.byte < 0) {
      EXPECT_FALSE(b.has_value());
    } else {
      ASSERT_TRUE(b.has_value());
      EXPECT_EQ(*b, c.byte);
    }
  }
}

}  // namespace
}  // namespace kesto::platform
