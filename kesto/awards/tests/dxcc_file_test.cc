/*
 * Saves small country lists in a temporary directory, loads them and checks the tables, messages
 * and dates that come back. LoadText takes a list as text and hands back a loaded DxccFile, or an
 * empty optional with an error text. A list is a run of blocks, each made of a country name, its
 * prefix items and the item 99, and 999 closes the whole list. Countries are numbered from 1 in
 * the order of their blocks, and the expected values rest on that numbering.
 */
#include "kesto/awards/dxcc_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/tests/temp_dir.h"

namespace kesto::awards {
namespace {

using DxccFileTest = platform::testing::TempDirTest;

std::optional<DxccFile> LoadText(const std::string& text, std::string* error = nullptr) {
  // The stream is a temporary, so it is closed and its text written out before the next statement
  // reads the file. Binary mode keeps the CR LF and LF line ends just as the tests wrote them. The
  // name is saved in upper case and loaded in lower case, so the load works only if case does not
  // matter to the lookup.
  std::ofstream("DXCC.DAT", std::ios::binary | std::ios::trunc) << text;
  std::string ignored;
  return DxccFile::Load("dxcc.dat", error != nullptr ? error : &ignored);
}

TEST_F(DxccFileTest, ReadsEveryItemForm) {
  // Quoted name with a comma, two items on one line, CR LF line ends, leading
  // blanks, the star, both qualifier orders, a prefix longer than 4.
  const std::string text =
      "\"Korea, Republic of\"\r\n"
      "HL,6K\r\n"
      "  99\r\n"
      "finland\n"
      "OH\n"
      "OH0*\n"
      "99\n"
      "Aland Islands\n"
      "OH0*\n"
      "99\n"
      "East Germany\n"
      "Y2>850101<901002\n"
      "Y3<901002>850101\n"
      "99\n"
      "Christmas Island\n"
      "VK9XX\n"
      "99\n"
      "A name that runs past thirty characters\n"
      "99\n"
      "999\n";
  std::string error;
  auto file = LoadText(text, &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->country_count(), 6);
  EXPECT_EQ(file->CountryName(1), "KOREA, REPUBLIC OF            ");
  EXPECT_EQ(file->CountryName(2), "FINLAND                       ");
  EXPECT_EQ(file->CountryName(6), "A NAME THAT RUNS PAST THIRTY C");
  EXPECT_EQ(file->TrimmedName(3), "ALAND ISLANDS");
  // A slot past the last country holds 30 tildes instead of blanks, and may be asked for up to
  // 399.
  EXPECT_EQ(file->CountryName(7), std::string(30, '~'));
  EXPECT_EQ(file->CountryName(399), std::string(30, '~'));

  // An entry is a tilde, the prefix cut or padded to 4 characters and the country in 3 digits, so
  // VK9XX of country 5 becomes "~VK9X005". Each qualifier adds 7 characters. The upper bound comes
  // first whichever order the file used, which is why Y2 and Y3 end alike. The star leaves no
  // trace here.
  EXPECT_EQ(file->prefix_list(),
            "~HL  001~6K  001~OH  002~OH0 002~OH0 003"
            "~Y2  004<901002>850101~Y3  004<901002>850101~VK9X005");
  // There is one record for each starred item, not for each distinct prefix, so OH0 appears once
  // under country 2 and once under 3.
  ASSERT_EQ(file->dup_prefixes().size(), 2u);
  EXPECT_EQ(file->dup_prefixes()[0].prefix, "OH0 ");
  EXPECT_EQ(file->dup_prefixes()[0].country, 2);
  EXPECT_EQ(file->dup_prefixes()[1].country, 3);

  const DxccPrefix& y2 = file->prefixes()[5];
  // Bounds are held as eight-digit numbers with the century, so a plain integer comparison puts
  // dates in order.
  EXPECT_EQ(y2.lower, 19850101);
  EXPECT_EQ(y2.upper, 19901002);
  EXPECT_FALSE(y2.starred);
  EXPECT_TRUE(file->prefixes()[3].starred);
}

TEST_F(DxccFileTest, EncodesTheListExampleOfCountry104) {
  std::string text;
  for (int n = 1; n <= 103; ++n)
    text += "Country " + std::to_string(n) + "\nP" + std::to_string(n) + "\n99\n";
  text += "German Democratic Republic\nY2>850101<901002\n99\n999\n";
  auto file = LoadText(text);
  ASSERT_TRUE(file);
  const std::string& list = file->prefix_list();
  const std::string tail = "~Y2  104<901002>850101";
  ASSERT_GE(list.size(), tail.size());
  EXPECT_EQ(list.substr(list.size() - tail.size()), tail);
}

TEST_F(DxccFileTest, ReadsTheFullCountryTable) {
  std::string text;
  for (int n = 1; n <= kMaxCountries; ++n) text += "C" + std::to_string(n) + "\n99\n";
  auto file = LoadText(text + "999\n");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->country_count(), kMaxCountries);
  EXPECT_TRUE(file->prefix_list().empty());
}

TEST_F(DxccFileTest, FindsCountriesByNameInEveryFilledSlot) {
  // A country past 339 is found by name too: otherwise a choice of it would
  // be asked again at every load.
  std::string text;
  for (int n = 1; n <= kMaxCountries; ++n) text += "Country " + std::to_string(n) + "\nP\n99\n";
  text += "999\n";
  // The line end in the search text keeps "Country 120" from matching. Slot 12 now repeats the
  // name of slot 7, so the lookups below show that the lowest slot wins and that the old name is
  // gone.
  text.replace(text.find("Country 12\n"), 11, "Country 7\n");  // a second name "COUNTRY 7"
  auto file = LoadText(text);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->CountryByName("country 7"), 7);
  EXPECT_EQ(file->CountryByName(std::string("COUNTRY 339") + std::string(30, ' ')), 339);
  EXPECT_EQ(file->CountryByName("Country 340"), 340);
  EXPECT_EQ(file->CountryByName("Country 399"), 399);
  EXPECT_EQ(file->CountryByName("Country 400"), 0);
  EXPECT_EQ(file->CountryByName("Country 12"), 0);
  // Only the first 30 characters of the wanted name count, the width of a stored name.
  EXPECT_EQ(file->CountryByName("COUNTRY 7                     and more"), 7);
  EXPECT_EQ(file->CountryByName("Country 7 "), 7);
  EXPECT_EQ(file->CountryByName("Country 77"), 77);
  EXPECT_EQ(file->CountryByName("Country"), 0);
  EXPECT_EQ(file->CountryByName(std::string(41, ' ')), 0);
  EXPECT_EQ(file->CountryByName(""), 0);
}

TEST_F(DxccFileTest, RefusesMalformedFiles) {
  std::string too_many;
  // Counting from 0 gives one block more than the table holds. The starred prefixes below go one
  // over their own limit in the same way.
  for (int n = 0; n <= kMaxCountries; ++n) too_many += "C\n99\n";
  std::string too_many_stars = "C\n";
  for (int n = 0; n <= kMaxDupPrefixes; ++n) too_many_stars += "S" + std::to_string(n) + "*\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"no end item", "Finland\nOH\n99\n"},
      {"end inside a block", "Finland\nOH\n"},
      {"999 inside a block", "Finland\nOH\n999\n"},
      {"empty name", "\n99\n999\n"},
      {"short date", "Germany\nDL<90100\n99\n999\n"},
      {"letters in a date", "Germany\nDL<90100X\n99\n999\n"},
      {"month 13", "Germany\nDL<901302\n99\n999\n"},
      {"lower bound after upper", "Germany\nDL>901003<901002\n99\n999\n"},
      {"two lower bounds", "Germany\nDL>901003>901004\n99\n999\n"},
      {"star alone", "Germany\n*\n99\n999\n"},
      {"qualifier alone", "Germany\n>850101\n99\n999\n"},
      {"blank inside a prefix", "Germany\nD L\n99\n999\n"},
      {"star not last", "Germany\nD*L\n99\n999\n"},
      {"400 countries", too_many + "999\n"},
      {"too many starred prefixes", too_many_stars + "99\n999\n"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadText(c.text, &error)) << c.what;
    // Position 0 means the message starts with the file name as the caller spelled it, followed by
    // the line.
    EXPECT_EQ(error.find("dxcc.dat: line "), 0u) << c.what << ": " << error;
  }
}

TEST_F(DxccFileTest, MessagesNameTheLine) {
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"no end mark", "Finland\nOH\n99\n", "line 3: the list ends without its end item 999"},
      {"bad qualifier", "Finland\nOH\n99\nGermany\nDL\nDL<9010O2\n99\n999\n",
       "line 6: bad prefix item \"DL<9010O2\" of country 2 \"GERMANY\""},
      {"unclosed quote", "Finland\nOH\n99\n\"Korea, Republic of\nHL\n99\n999\n",
       "line 4: a double quote that is never closed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadText(c.text, &error)) << c.what;
    EXPECT_EQ(error, "dxcc.dat: " + c.message) << c.what;
  }
}

TEST_F(DxccFileTest, APrefixMayBeSharedByMoreThanTenCountries) {
  std::string text;
  for (int n = 1; n <= kMaxDupChoices + 2; ++n) text += "C" + std::to_string(n) + "\nXX*\n99\n";
  auto file = LoadText(text + "999\n");
  ASSERT_TRUE(file);
  // The loader accepts more sharers than kMaxDupChoices; that constant does not limit how many
  // countries may list one prefix.
  EXPECT_EQ(file->dup_prefixes().size(), static_cast<size_t>(kMaxDupChoices + 2));
}

TEST_F(DxccFileTest, ReportsAMissingFile) {
  std::string error;
  EXPECT_FALSE(DxccFile::Load("DXCC.DAT", &error));
  EXPECT_FALSE(error.empty());
}

TEST(DxccDateTest, ExpandsTwoDigitYears) {
  EXPECT_EQ(QualifierDate("451115"), 19451115);
  EXPECT_EQ(QualifierDate("991231"), 19991231);
  // Qualifier years from 45 up belong to the 1900s and years up to 44 to the 2000s.
  EXPECT_EQ(QualifierDate("440101"), 20440101);
  EXPECT_EQ(QualifierDate("000132"), std::nullopt);
  EXPECT_EQ(QualifierDate("0001"), std::nullopt);
  EXPECT_EQ(ContactDate("800101"), 19800101);
  // Contact dates turn over at a different year: 80 is 1980 but 79 is 2079. The two functions
  // therefore can't stand in for each other.
  EXPECT_EQ(ContactDate("791231"), 20791231);
  EXPECT_EQ(ContactDate("23 101"), std::nullopt);
}

}  // namespace
}  // namespace kesto::awards
