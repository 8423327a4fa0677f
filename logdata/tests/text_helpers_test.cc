/*
 * Pins down the shared text rules, the 16-bit stored integers and the number texts, mostly by
 * tables of input and expected output. The tests share no state and can run in any order. The last
 * one joins two helpers: a text is read as a number and written back. Letters above 7F are given
 * as code page 437 bytes.
 */
#include "logdata/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logdata/little_endian.h"
#include "logdata/numbers.h"

namespace kesto::logdata {
namespace {

TEST(TrimBothTest, Table) {
  // Spaces are trimmed but tabs are not: the last case keeps its tabs once the outer spaces are
  // gone.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"  W1AW  ", "W1AW"}, {"    ", ""}, {"", ""}, {"a b", "a b"}, {" \tx\t ", "\tx\t"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimBoth(in), out) << "\"" << in << "\"";
}

TEST(TextRulesTest, TrimsNulAndPadding) {
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("    "), "");
  EXPECT_EQ(TrimLeft(""), "");
  // The length 9 lets the view reach past the NUL. A view made from the bare literal would already
  // end at W1AW and prove nothing.
  EXPECT_EQ(UpToNul(std::string_view("W1AW\0junk", 9)), "W1AW");
  EXPECT_EQ(UpToNul("W1AW  "), "W1AW  ");
  EXPECT_EQ(PadToWidth("ab", 4), "ab  ");
  EXPECT_EQ(PadToWidth("abcdef", 4), "abcdef");
  EXPECT_EQ(UpperCaseChar('\x81'), '\x9a');
  EXPECT_EQ(UpperCaseChar('\xe1'), '\xe1');  // "ß" has no capital
}

// The stored integers, against bytes written out by hand.
TEST(LittleEndianTest, LowByteFirstTwosComplement) {
  struct Case {
    std::int16_t value;
    std::uint8_t low, high;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {0x1234, 0x34, 0x12}, {-1, 0xFF, 0xFF}, {-32768, 0, 0x80}};
  for (const Case& c : cases) {
    // Filled with AA so that a byte PutLittle16 fails to write shows up, even for the value 0.
    std::uint8_t bytes[2] = {0xAA, 0xAA};
    PutLittle16(bytes, c.value);
    EXPECT_EQ(bytes[0], c.low) << c.value;
    EXPECT_EQ(bytes[1], c.high) << c.value;
    EXPECT_EQ(GetLittle16(bytes), c.value);
  }
}

// Digits carry a word on, so 3RD gives 3rd. A closing numeral needs two spaces somewhere in the
// text: "smith ii" has one and ends in Ii, while vi is not among the recognised numerals.
TEST(NamecasTest, Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"o'brien", "O'Brien"},
      {"3RD AVE", "3rd Ave"},
      {"mcdonald", "Mcdonald"},
      {"john smith iii", "John Smith III"},
      {"JOHN SMITH II", "John Smith II"},
      {"john q smith iv", "John Q Smith IV"},
      {"smith ii", "Smith Ii"},
      {"NEW YORK, NY", "New York, Ny"},
      {"ST. LOUIS", "St. Louis"},
      {"jean-luc", "Jean-Luc"},
      {"w1aw", "W1aw"},
      {"", ""},
      {"  ", "  "},
      {"a  iv", "A  IV"},  // two spaces, even next to each other
      {"john smith vi", "John Smith Vi"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NAMECAS2(in), out) << "\"" << in << "\"";
}

// A literal is split where the letter after a hex escape is itself a hex digit; A4 followed
// directly by a would be read as one longer escape.
TEST(NamecasTest, CodePage437LettersAreLettersOfTheWord) {
  // In code page 437 bytes: ü 81, Ü 9A, é 82, É 90, ö 94, Ö 99, ñ A4, ß E1.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"j\x81rgen", "J\x81rgen"},
      {"J\x9ARGEN M\x9ALLER", "J\x81rgen M\x81ller"},
      {"\x82mile", "\x90mile"},
      {"\x99STERSUND", "\x99stersund"},
      {"espa\xA4" "a", "Espa\xA4" "a"},
      {"stra\xE1" "e", "Stra\xE1" "e"},
      {"k\x94ln-s\x81" "d", "K\x94ln-S\x81" "d"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NAMECAS2(in), out) << "\"" << in << "\"";
}

TEST(UpperCaseTest, CodePage437LettersBecomeTheirCapitals) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"dl1abc/p", "DL1ABC/P"},
      {"m\x81ller", "M\x9ALLER"},            // ü -> Ü
      {"\x82t\x82", "\x90T\x90"},           // é -> É
      {"stra\xE1" "e \x83", "STRA\xE1" "E \x83"},  // ß and â have no capital
      {"\xA4\x87\x91", "\xA5\x80\x92"},     // ñ ç æ
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UpperCase(in), out) << "\"" << in << "\"";
}

// The leading blank stands where a minus sign would be, so -5 is the same in both forms. A zero
// before the point is dropped, giving .5, and 1/3 stops after seven digits.
TEST(NumberTextTest, WithAndWithoutTheLeadingBlank) {
  struct Case {
    double value;
    std::string_view with_blank;
    std::string_view plain;
  };
  const Case cases[] = {
      {5, " 5", "5"},
      {-5, "-5", "-5"},
      {0, " 0", "0"},
      {5.5, " 5.5", "5.5"},
      {-10.5, "-10.5", "-10.5"},
      {0.5, " .5", ".5"},
      {-0.25, "-.25", "-.25"},
      {123456, " 123456", "123456"},
      {1000000, " 1000000", "1000000"},
      {14070.5, " 14070.5", "14070.5"},
      {12345678, " 12345678", "12345678"},
      {-2147483648.0, "-2147483648", "-2147483648"},
      {1.0 / 3, " .3333333", ".3333333"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberToText(c.value), c.with_blank) << c.value;
    EXPECT_EQ(NumberToPlainText(c.value), c.plain) << c.value;
  }
}

// Reading skips leading blanks and tabs and stops at the first character that cannot continue the
// number: "1.2.3" gives 1.2 and "5h" gives 5. Text without a digit gives 0.
TEST(NumericValueTest, Table) {
  struct Case {
    std::string_view text;
    double value;
  };
  const Case cases[] = {
      {"5", 5},
      {"  -7", -7},
      {"+5", 5},
      {"5h", 5},
      {"05", 5},
      {"5.5", 5.5},
      {"14070.00", 14070},
      {"1.2.3", 1.2},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"\t 12 34", 12},
      {"0007040", 7040},
      {"-.5", -0.5},
      {"5.", 5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(NumericValueTest, TimeZoneTextEqualsItsOwnValue) {
  // The setup program accepts a time zone whose text is its own value's text.
  const std::pair<std::string_view, bool> cases[] = {{"5", true},   {"-7", true},  {"5.5", true},
                                                     {"+5", false}, {"05", false}, {"5h", false}};
  for (const auto& [text, accepted] : cases) {
    // The plain form is needed here, as NumberToText would put a blank before 5 and the texts
    // would differ. "+5" reads as 5, comes back as "5" and is refused.
    EXPECT_EQ(NumberToPlainText(NumericValue(text)) == text, accepted) << text;
  }
}

}  // namespace
}  // namespace kesto::logdata
