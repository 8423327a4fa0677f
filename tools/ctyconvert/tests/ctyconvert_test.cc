/*
 * Checks the conversion of cty.csv text into the two reference files, from the made-up list to the
 * data that ships. The small list pins down the prefix and heading rules, and spoiled lines must
 * be refused with a message. The last two tests read the shipped files: one checks each heading
 * entry for form and range, the other converts the installed country file and compares the bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/text_file.h"
#include "tools/ctyconvert/convert.h"

namespace kesto::ctyconvert {
namespace {

// Binary mode keeps the line ends as they are, so the comparison is byte for byte. A file that
// cannot be opened gives an empty string and no error of its own.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A few entities with the cases the rules are for.
const char kSmallCty[] =
    "1A,Sov Mil Order of Malta,246,EU,15,28,41.90,-12.43,-1.0,1A;\n"
    "3Y/b,Bouvet,24,AF,38,67,-54.42,-3.38,-1.0,=3Y/ZS6GCM =3Y0C;\n"
    "3Y/p,Peter 1 Island,199,SA,12,72,-68.77,90.58,4.0,=3Y0X;\n"
    "CE9,Antarctica,13,SA,13,74,-90.00,0.00,0.0,3Y VK0 RI1AN(29);\n"
    "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 IW9;\n"
    "I,Italy,248,EU,15,28,42.82,-12.58,-1.0,I 4U =IK0ATK/N;\n"
    "4U1I,ITU HQ,117,EU,14,28,46.17,-6.05,-1.0,=4U1ITU;\n"
    "F,France,227,EU,14,27,46.00,-2.00,-1.0,F TM;\n"
    "K,United States,291,NA,05,08,37.53,91.67,5.0,AA K N W =KG4AA;\n"
    "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,AH6 KH6 KH7{OC};\n"
    "VE,Canada,1,NA,05,09,44.35,78.75,5.0,VE VE2(2)[4] VO1 VY1;\n"
    "UA,European Russia,54,EU,16,29,53.65,-41.37,-4.0,R U;\n"
    "UA9,Asiatic Russia,15,AS,17,30,55.88,-84.08,-7.0,R9<55.0/-80.0> UA9;\n"
    "ZD9,Tristan da Cunha & Gough Islands,274,AF,38,66,-37.13,12.30,0.0,ZD9;\n";

TEST(CtyConvertTest, AppliesTheCountryRules) {
  ConvertedFiles files;
  std::string error;
  ASSERT_TRUE(ConvertCountryFile(kSmallCty, files, &error)) << error;
  // The whole text is compared, so block order and prefix order count too. "3Y" is starred three
  // times: Bouvet and Peter 1 Island derive it from their primary prefixes, and Antarctica lists
  // it. Sicily (marked "*") and the United States get no block.
  EXPECT_EQ(files.dxcc_dat,
            "Sov Mil Order of Malta\n1A\n99\n"
            "Bouvet\n3Y*\n99\n"
            "Peter 1 Island\n3Y*\n99\n"
            "Antarctica\n3Y*\nVK0\nRI1A*\n99\n"
            "Italy\nI\n4U\n4U1*\n99\n"
            "ITU HQ\n4U1*\n99\n"
            "France\nF\nTM\n99\n"
            "Hawaii\nAH6\nKH6\nKH7\n99\n"
            "Canada\nVE\nVO1\nVY1\n99\n"
            "European Russia\nR\nU\nRI1A*\n99\n"
            "Asiatic Russia\nR9\nUA9\n99\n"
            "Tristan da Cunha & Gough Is.\nZD9\n99\n"
            "999\n");
}

TEST(CtyConvertTest, ListsHeadingsByPrefixAndCallArea) {
  ConvertedFiles files;
  std::string error;
  ASSERT_TRUE(ConvertCountryFile(kSmallCty, files, &error)) << error;
  const std::string& text = files.beamhead_dat;
  // The line end in the search makes the last field match to its end; where the line starts is not
  // checked.
  auto has = [&](const std::string& line) { return text.find(line + "\n") != std::string::npos; };
  EXPECT_TRUE(has("1A,Sov Mil Order of Malta,41.90,-12.43,EU"));
  EXPECT_TRUE(has("3Y,Bouvet,-54.42,-3.38,AF"));
  EXPECT_TRUE(has("3Y,Peter 1 Island,-68.77,90.58,SA"));
  EXPECT_TRUE(has("F5,France,46.00,-2.00,EU"));  // one letter: its call areas
  EXPECT_FALSE(has("F,France,46.00,-2.00,EU"));
  // The single letter "R" is spread over its call areas, leaving out the one that Asiatic Russia
  // holds.
  EXPECT_TRUE(has("R1,European Russia,53.65,-41.37,EU"));
  EXPECT_FALSE(has("R9,European Russia,53.65,-41.37,EU"));  // R9 is another country's
  EXPECT_TRUE(has("R9,Asiatic Russia,55.88,-84.08,AS"));
  // The comma in the location forces the quotes; without them the entry would read as six items.
  EXPECT_TRUE(has("W6,\"San Francisco, California\",37.77,122.42,NA"));
  EXPECT_TRUE(has("VO1,\"St. John's, Newfoundland\",47.56,52.71,NA"));
  EXPECT_FALSE(has("VO1,Canada,44.35,78.75,NA"));  // the call area replaces it
  // The call areas of the USA carry the names of cities, so the country's own name must not turn
  // up anywhere.
  EXPECT_EQ(text.find("United States"), std::string::npos);
  EXPECT_EQ(text.find("Sicily"), std::string::npos);
}

TEST(CtyConvertTest, RefusesAMalformedCountryFile) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"short line", "1A,Sov Mil Order of Malta,246,EU;\n"},
      {"no closing semicolon", "1A,Sov Mil Order of Malta,246,EU,15,28,41.90,-12.43,-1.0,1A\n"},
      {"bad prefix", "1A,Sov Mil Order of Malta,246,EU,15,28,41.90,-12.43,-1.0,1A 1-B;\n"},
      {"empty name", "1A,,246,EU,15,28,41.90,-12.43,-1.0,1A;\n"},
  };
  // The last three cases each spoil one thing in an otherwise valid line, so a refusal there
  // points to that one rule.
  for (const auto& c : cases) {
    ConvertedFiles files;
    // Fresh for each case: a message left from the case before would satisfy the check that error
    // is not empty.
    std::string error;
    EXPECT_FALSE(ConvertCountryFile(c.text, files, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(CtyConvertTest, ShippedHeadingListReadsBack) {
  auto reader = platform::TextReader::Open(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT");
  ASSERT_TRUE(reader);
  std::string items[5];
  int entries = 0;
  bool has_w1 = false;
  for (;;) {
    // Running out of items is the normal end only here, at the first item of an entry; inside an
    // entry it fails the test.
    if (!reader->ReadItem(items[0])) break;
    for (int i = 1; i < 5; ++i) ASSERT_TRUE(reader->ReadItem(items[i])) << "entry " << entries;
    ++entries;
    const std::string& prefix = items[0];
    ASSERT_TRUE(prefix.size() >= 2 && prefix.size() <= 4) << prefix;
    // Only capitals and digits pass, so a first-last range with its hyphen would fail here
    // although the format allows one.
    ASSERT_EQ(prefix.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos)
        << prefix;
    ASSERT_FALSE(items[1].empty()) << prefix;
    ASSERT_LE(items[1].size(), 30u) << prefix;
    char* end = nullptr;
    const double latitude = std::strtod(items[2].c_str(), &end);
    // The end pointer must stand at the end of the item, so a number with other text after it,
    // such as "41.9N", is refused.
    ASSERT_TRUE(*end == '\0' && latitude >= -90 && latitude <= 90) << prefix << " " << items[2];
    const double longitude = std::strtod(items[3].c_str(), &end);
    ASSERT_TRUE(*end == '\0' && longitude >= -180 && longitude <= 180) << prefix;
    // Stays true once "W1" has been seen, whatever entries follow.
    has_w1 = has_w1 || prefix == "W1";
  }
  EXPECT_GT(entries, 339);
  EXPECT_TRUE(has_w1);
}

TEST(CtyConvertTest, RegeneratesTheShippedFiles) {
  const std::string cty(kDefaultCtyCsv);
  // The country file comes from a system package, so its absence skips the test instead of failing
  // it.
  if (!std::filesystem::exists(cty)) GTEST_SKIP() << cty << " is not installed";
  ConvertedFiles files;
  std::string error;
  ASSERT_TRUE(ConvertCountryFile(ReadBytes(cty), files, &error)) << error;
  // Comparing inside EXPECT_TRUE makes a failure print the short message below instead of both
  // files in full. A change to the conversion rules or to the installed country file shows up here
  // until the shipped files are made again.
  EXPECT_TRUE(files.dxcc_dat == ReadBytes(KESTO_DATA_SOURCE_DIR "/DXCC.DAT"))
      << "data/DXCC.DAT differs from what ctyconvert makes of " << cty;
  EXPECT_TRUE(files.beamhead_dat == ReadBytes(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT"))
      << "data/BEAMHEAD.DAT differs from what ctyconvert makes of " << cty;
}

}  // namespace
}  // namespace kesto::ctyconvert
