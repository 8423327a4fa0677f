// The 52-byte line of the heading table against bytes written out by hand,
// and damaged lines refused cleanly.
#include "logdata/heading_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kesto::logdata {
namespace {

// Copies every character into one byte, so a line's length and its offsets stay the same.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(HeadingTableTest, LineLayoutByHand) {
  // Field by field: prefix, location (30), forward, reverse, miles, kilometres, CR LF.
  const std::string london =
      "G   "
      "England                       "
      "51 "
      "231"
      " 3531"
      "5683 "
      "\r\n";
  ASSERT_EQ(london.size(), 52u);
  // Miles are the one number set flush right, " 3531"; the bearings and kilometres are flush left
  // with blanks behind, as in "51 " and "5683 ".
  const HeadingLine line{"G", "England", 51, 231, 3531, 5683};
  EXPECT_EQ(EncodeHeadingLine(line), london);
  EXPECT_EQ(DecodeHeadingLine(Bytes(london)), line);

  const std::string near =
      "VE1 "
      "Halifax, Nova Scotia          "
      "0  "
      "180"
      "    0"
      "0    "
      "\r\n";
  ASSERT_EQ(near.size(), 52u);
  EXPECT_EQ(EncodeHeadingLine({"VE1", "Halifax, Nova Scotia", 0, 180, 0, 0}), near);
}

TEST(HeadingTableTest, LongTextsAreCutAndNumbersClampedToTheirFields) {
  // All the inputs are outside their fields: a fifth prefix character, ten characters too many in
  // the location, 1000 for three digits, a negative bearing, and distances above 99999.
  const std::string line =
      EncodeHeadingLine({"KH6XX", std::string(40, 'x'), 1000, -3, 123456, 200000});
  ASSERT_EQ(line.size(), 52u);
  EXPECT_EQ(line.substr(0, 4), "KH6X");
  EXPECT_EQ(line.substr(4, 30), std::string(30, 'x'));
  // Offset 34 is where the numbers begin: 1000 becomes "999", -3 becomes "0  ", and both distances
  // become "99999", giving 3 + 3 + 5 + 5 = 16 characters.
  EXPECT_EQ(line.substr(34, 16), "9990  9999999999");
  // A key is the prefix field cut or padded to four characters and then one more blank, so it is
  // five long.
  EXPECT_EQ(HeadingKey("DL"), "DL   ");
  EXPECT_EQ(HeadingKey("KH6XX"), "KH6X ");
}

TEST(HeadingTableTest, DamagedLinesAreRefused) {
  const std::string good = EncodeHeadingLine({"3A", "Monaco", 52, 232, 4165, 6703});
  // If the undamaged line did not decode, the refusals below would prove nothing.
  ASSERT_TRUE(DecodeHeadingLine(Bytes(good)));
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut short", [](std::string& b) { b.resize(51); }},
      {"one byte long", [](std::string& b) { b.insert(0, " "); }},
      {"no CR LF", [](std::string& b) { b[50] = ' '; }},
      {"letter in the bearing", [](std::string& b) { b[34] = 'X'; }},
      {"blank bearing", [](std::string& b) { b.replace(37, 3, "   "); }},
      {"sign in the miles", [](std::string& b) { b[40] = '-'; }},
      {"blank in the middle of a number", [](std::string& b) { b.replace(45, 5, "6 03 "); }},
      {"empty", [](std::string& b) { b.clear(); }},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so one change at a time is tested.
    std::string bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(DecodeHeadingLine(Bytes(bytes))) << c.what;
  }
}

}  // namespace
}  // namespace kesto::logdata
