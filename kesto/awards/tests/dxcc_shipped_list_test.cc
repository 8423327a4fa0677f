// The shipped DXCC.DAT: it reads without a fault, stays within the tables,
// and places calls of real stations where they belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_search.h"
#include "kesto/awards/tests/dxcc_reference_search.h"

namespace kesto::awards {
namespace {

// Loads the shipped list once for the whole suite and shares it through static pointers. The tests
// only read it, so their order does not matter.
class ShippedListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    file_ = new std::optional<DxccFile>(DxccFile::Load(KESTO_DATA_SOURCE_DIR "/DXCC.DAT", &error));
    // A failed load returns here and leaves search_ null, which the delete in the teardown
    // accepts.
    ASSERT_TRUE(*file_) << error;
    search_ = new DxccSearch(**file_);
  }
  static void TearDownTestSuite() {
    // The search goes first because it was built from the file.
    delete search_;
    delete file_;
  }
  // The first star follows the pointer and the second opens the optional, so this needs a
  // successful load.
  static const DxccFile& file() { return **file_; }

  // "Name" or "Name | Name ..." for a shared prefix, "" when not placed.
  static std::string Place(const std::string& call) {
    // The fixed day keeps dated prefixes from giving other answers as time passes.
    const DxccMatch match = search_->Find(call, "240615");
    if (match.country == 0) return "";
    // For a shared prefix the matched country is only the first that fits, so the result names all
    // the sharers instead.
    const auto shared = search_->SharedCountries(match.candidate);
    if (shared.empty()) return std::string(file().TrimmedName(match.country));
    std::string names;
    for (int country : shared) {
      if (!names.empty()) names += " | ";
      names += file().TrimmedName(country);
    }
    return names;
  }

  static std::optional<DxccFile>* file_;
  static DxccSearch* search_;
};
// Static data members declared without inline need a definition outside the class. Null is their
// value until the suite is set up.
std::optional<DxccFile>* ShippedListTest::file_ = nullptr;
DxccSearch* ShippedListTest::search_ = nullptr;

TEST_F(ShippedListTest, StaysWithinTheTables) {
  EXPECT_LE(file().country_count(), kMaxCountries);
  EXPECT_LE(static_cast<int>(file().dup_prefixes().size()), kMaxDupPrefixes);
  for (int n = 1; n <= file().country_count(); ++n) {
    // A lookup by name returns the lowest slot that holds it. Getting n back therefore also proves
    // that no earlier country has the same 30-character name.
    EXPECT_EQ(file().CountryByName(file().CountryName(n)), n) << file().CountryName(n);
  }
}

// The expected names are those of the shipped list in upper case, so a change to its names, stars
// or prefixes may need a change here. "VP2E/W1AW" has two parts of equal length and is placed by
// the first because VP2E is listed. In "EA8/G4ABC/P" the split is at the first slash, and EA8 is
// shorter than "G4ABC/P".
TEST_F(ShippedListTest, PlacesCallsOfRealStations) {
  const struct {
    const char* call;
    const char* place;
  } cases[] = {
      // Europe
      {"DL1ABC", "FED. REP. OF GERMANY"},
      {"G4ABC", "ENGLAND"},
      {"GM3ABC", "SCOTLAND"},
      {"F5ABC", "FRANCE"},
      {"EA3ABC", "SPAIN"},
      {"I2ABC", "ITALY"},
      {"OH2BH", "FINLAND"},
      {"OH0Z", "ALAND ISLANDS"},
      {"SM5ABC", "SWEDEN"},
      {"UA3ABC", "EUROPEAN RUSSIA"},
      {"UA2FZ", "KALININGRAD"},
      {"9A1A", "CROATIA"},
      // Asia
      {"UA9ABC", "ASIATIC RUSSIA"},
      {"JA1ABC", "JAPAN"},
      {"BY1PK", "CHINA"},
      {"VU2ABC", "INDIA"},
      {"HL1ABC", "REPUBLIC OF KOREA"},
      {"4X1ABC", "ISRAEL"},
      {"A61ABC", "UNITED ARAB EMIRATES"},
      {"9M2ABC", "WEST MALAYSIA"},
      {"DU1ABC", "PHILIPPINES"},
      // Oceania
      {"VK2ABC", "AUSTRALIA"},
      {"ZL1ABC", "NEW ZEALAND"},
      {"KH6ABC", "HAWAII"},
      {"YB0ABC", "INDONESIA"},
      {"VK9XX", "CHRISTMAS ISLAND"},
      // Africa
      {"ZS6ABC", "SOUTH AFRICA"},
      {"5Z4ABC", "KENYA"},
      {"CN8ABC", "MOROCCO"},
      {"SU1ABC", "EGYPT"},
      // The Americas
      {"VE3ABC", "CANADA"},
      {"KL7ABC", "ALASKA"},
      {"KP4ABC", "PUERTO RICO"},
      {"XE1ABC", "MEXICO"},
      {"PY2ABC", "BRAZIL"},
      {"LU1ABC", "ARGENTINA"},
      {"CE3ABC", "CHILE"},
      {"CE0Y", "EASTER ISLAND"},
      // Portable forms
      {"W1AW/KH6", "HAWAII"},
      {"KH6/W1AW", "HAWAII"},
      {"DL1ABC/P", "FED. REP. OF GERMANY"},
      {"DL/W1AW", "FED. REP. OF GERMANY"},
      {"EA8/G4ABC/P", "CANARY ISLANDS"},
      {"F/G4ABC", "ENGLAND"},  // a one-letter part is taken for a marker
      {"VP2E/W1AW", "ANGUILLA"},
      // Shared prefixes: every candidate country, in file order
      {"3Y0J", "BOUVET | PETER 1 ISLAND | ANTARCTICA"},
      {"FO0ABC", "FRENCH POLYNESIA | AUSTRAL ISLANDS | CLIPPERTON ISLAND | MARQUESAS ISLANDS"},
      {"E51ABC", "NORTH COOK ISLANDS | SOUTH COOK ISLANDS"},
      {"JD1BMM", "MINAMI TORISHIMA | OGASAWARA"},
      {"VK0EK", "ANTARCTICA | HEARD ISLAND | MACQUARIE ISLAND"},
      // The USA proper is not in the list; its possessions are.
      {"W1AW", ""},
      {"K1ABC", ""},
      {"N0ABC", ""},
      {"AA1AA", ""},
      {"KG4AB", "GUANTANAMO BAY"},
  };
  for (const auto& c : cases) EXPECT_EQ(Place(c.call), c.place) << c.call;
}

TEST_F(ShippedListTest, IndexAgreesWithTheListScanOnRealCalls) {
  const std::string master = KESTO_CTY_DIR "/MASTER.SCP";
  // The call list is optional on a machine, so its absence skips the test instead of failing it.
  if (!std::filesystem::exists(master)) GTEST_SKIP() << master << " is not installed";
  std::ifstream in(master);
  int checked = 0;
  // The count is tested before a line is read, so reading stops after 3000 compared calls. Empty
  // lines and those starting with # don't count.
  for (std::string call; checked < 3000 && std::getline(in, call);) {
    if (call.empty() || call[0] == '#') continue;
    // Every 7th call goes portable, every 11th carries a prefix in front.
    if (checked % 7 == 0) call += "/P";
    // Both changes can meet: calls 0 and 77 in the count become "VP2E/", the call and "/P". The
    // prefix decides only if it is the shorter part, or equally long and listed, so very short
    // calls still take the other branch.
    if (checked % 11 == 0) call = "VP2E/" + call;
    const DxccMatch fast = search_->Find(call, "240615");
    const auto slow = testing::ReferenceFind(file(), call, "240615");
    ASSERT_EQ(fast.country, slow.country) << call;
    ASSERT_EQ(std::string(fast.call), slow.call) << call;
    ++checked;
  }
  // Fails if the file runs out before 3000 usable calls, so a nearly empty list can't pass
  // unnoticed.
  EXPECT_EQ(checked, 3000);
}

}  // namespace
}  // namespace kesto::awards
