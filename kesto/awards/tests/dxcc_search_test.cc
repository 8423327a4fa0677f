/*
 * Checks the indexed prefix search, first on a small list with known answers and then against the
 * slow reference scan. Load writes a list, reads it into file_ and builds search_ from it, so it
 * must run before a test looks up a call. The dated lookups depend on the order of countries in
 * the list, because the first entry whose dates fit is taken.
 */
#include "kesto/awards/dxcc_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kesto/awards/tests/dxcc_reference_search.h"
#include "platform/tests/temp_dir.h"

namespace kesto::awards {
namespace {

class DxccSearchTest : public platform::testing::TempDirTest {
 protected:
  // Returns void because ASSERT_TRUE can't be used in a function that returns a value. The
  // assertion also keeps an empty optional from being dereferenced when the search is built.
  void Load(const std::string& text) {
    WriteBytes("DXCC.DAT", text);
    std::string error;
    file_ = DxccFile::Load("DXCC.DAT", &error);
    ASSERT_TRUE(file_) << error;
    search_.emplace(*file_);
  }
  std::string NameOf(const DxccMatch& match) const {
    // Country 0 means the call was not placed, so no name is looked up for it.
    return match.country == 0 ? "" : std::string(file_->TrimmedName(match.country));
  }
  std::string Candidate(const DxccMatch& match) const {
    return std::string(match.candidate.begin(), match.candidate.end());
  }

  // Members are destroyed in reverse order, so the search goes before the file it was built from.
  std::optional<DxccFile> file_;
  std::optional<DxccSearch> search_;
};

// A small list with the cases of the edge-case list: a dated prefix, a
// prefix that moved between countries, a shared one, portable forms.
const char kSmallList[] =
    "Fed. Rep. of Germany\nDL<901002\nDA\n99\n"
    "German Democratic Rep.\nY2>850101<901002\n99\n"
    "Germany\nDL>901003\nY2>901003\n99\n"
    "Hawaii\nKH6\n99\n"
    "Finland\nOH\nOH0*\n99\n"
    "Aland Islands\nOH0*\n99\n"
    "Canada\nVE\nVE3\n99\n"
    "Belgium\nON\n99\n"
    "Mount Athos\nSV2A\n99\n"
    "999\n";

TEST_F(DxccSearchTest, DatedPrefixHoldsUpToItsLastDay) {
  Load(kSmallList);
  const DxccMatch on_last_day = search_->Find("DL1ABC", "901002");
  EXPECT_EQ(NameOf(on_last_day), "FED. REP. OF GERMANY");
  const DxccMatch after = search_->Find("DL1ABC", "901003");
  EXPECT_EQ(NameOf(after), "GERMANY");  // the next occurrence in list order
  // Y2 is listed twice, from 850101 and from 901003. The day 841231 lies before both, so each
  // entry fails on its date and the reason says so.
  const DxccMatch before_start = search_->Find("Y21ABC", "841231");
  EXPECT_EQ(before_start.country, 0);
  EXPECT_EQ(before_start.reason, kDateCheckFailure);
  EXPECT_EQ(NameOf(search_->Find("Y21ABC", "850101")), "GERMAN DEMOCRATIC REP.");
  // Contacts of this century compare after those of the last one.
  EXPECT_EQ(NameOf(search_->Find("Y21ABC", "230501")), "GERMANY");
  EXPECT_EQ(NameOf(search_->Find("DA1ABC", "230501")), "FED. REP. OF GERMANY");
}

TEST_F(DxccSearchTest, OnlyDateFailuresGiveTheDateReason) {
  Load("Fed. Rep. of Germany\nDL<901002\n99\n999\n");
  const DxccMatch dated = search_->Find("DL1ABC", "901003");
  EXPECT_EQ(dated.country, 0);
  EXPECT_EQ(dated.reason, "Date check failure ");
  const DxccMatch unknown = search_->Find("QQ1ABC", "901003");
  EXPECT_EQ(unknown.reason, "Unknown prefix ");
  // An empty date can't satisfy a bound, so a dated prefix fails just as it does for a day out of
  // range.
  EXPECT_EQ(search_->Find("DL1ABC", "").reason, kDateCheckFailure);
}

TEST_F(DxccSearchTest, ChoosesThePartOfAPortableCall) {
  Load(kSmallList);
  const struct {
    const char* call;
    const char* country;
    const char* candidate;
  } cases[] = {
      {"W1AW/KH6", "HAWAII", "KH6 "},  // the shorter part
      {"KH6/W1AW", "HAWAII", "KH6 "},
      {"DL1ABC/P", "GERMANY", "DL  "},  // one letter: the longer part
      {"DL1ABC/", "GERMANY", "DL  "},   // a stray slash
      {"OH0/VE3", "FINLAND", "OH0 "},   // equal lengths, first part listed
      {"XX9/VE3", "CANADA", "VE3 "},    // equal lengths, first not listed
      {"ON4/VE3XYZ/P", "BELGIUM", "ON  "},
      {"OH0ABC", "FINLAND", "OH0 "},  // the longest candidate, first in list
      {"OH2ABC", "FINLAND", "OH  "},
      {"SV2ASP/A", "MOUNT ATHOS", "SV2A"},
      {"DL1ABC   ", "GERMANY", "DL  "},  // trailing blanks of the field
  };
  for (const auto& c : cases) {
    // One date serves all cases. It falls after 901003, so DL belongs to GERMANY throughout.
    const DxccMatch match = search_->Find(c.call, "240101");
    EXPECT_EQ(NameOf(match), c.country) << c.call;
    EXPECT_EQ(Candidate(match), c.candidate) << c.call;
  }
}

TEST_F(DxccSearchTest, SearchesAgainAfterTheFirstSlash) {
  Load(kSmallList);
  const DxccMatch match = search_->Find("QQ/DL1ABC", "240101");
  EXPECT_EQ(NameOf(match), "GERMANY");
  EXPECT_EQ(match.call, "DL1ABC");
  // The call comes back without its first part even when the second search fails too. A call with
  // no slash comes back whole.
  const DxccMatch unplaced = search_->Find("QQ/ZZ1ABC", "240101");
  EXPECT_EQ(unplaced.country, 0);
  EXPECT_EQ(unplaced.reason, kUnknownPrefix);
  EXPECT_EQ(unplaced.call, "ZZ1ABC");
  EXPECT_EQ(search_->Find("ZZ1ABC", "240101").call, "ZZ1ABC");
  EXPECT_EQ(search_->Find("", "240101").reason, kUnknownPrefix);
}

TEST_F(DxccSearchTest, GivesTheCountriesOfAStarredPrefix) {
  Load(kSmallList);
  const DxccMatch match = search_->Find("OH0Z", "240101");
  const auto shared = search_->SharedCountries(match.candidate);
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(file_->TrimmedName(shared[0]), "FINLAND");
  EXPECT_EQ(file_->TrimmedName(shared[1]), "ALAND ISLANDS");
  // OH is in the list but has no star, and ZZ is not in the list at all; both give an empty set.
  EXPECT_TRUE(search_->SharedCountries(DxccSearch::Key("OH")).empty());
  EXPECT_TRUE(search_->SharedCountries(DxccSearch::Key("ZZ")).empty());
}

// Calls of many shapes and dates, looked up both ways.
std::vector<std::string> SampleCalls() {
  // Fixed shapes that random calls may miss: empty parts, lone slashes, equal halves and two
  // slashes.
  std::vector<std::string> calls = {"",          "/",   "//",       "A",       "DL",
                                    "DL/",       "/DL", "Y2/DL1A",  "OH0/OH0", "KH6/KH6",
                                    "VE3/OH0/P", "1/2", "DL1ABC/MM"};
  // A fixed seed and the plain remainder below give the same calls on every run and platform, so a
  // failure can be repeated.
  std::mt19937 random(8);
  const std::string alphabet = "ADEHKLNOQSVWXYZ0123456789/";
  for (int i = 0; i < 20000; ++i) {
    std::string call;
    const int length = 1 + static_cast<int>(random() % 9);
    for (int j = 0; j < length; ++j) call += alphabet[random() % alphabet.size()];
    calls.push_back(call);
  }
  return calls;
}

TEST_F(DxccSearchTest, IndexGivesTheResultsOfTheListScan) {
  // The text goes in 4 characters before the end, just ahead of "999\n", so the new blocks become
  // countries 10 and 11. They add overlapping DL ranges, a starred prefix with a date, and XX9,
  // whose last day in 1980 lies before every readable date tried.
  Load(std::string(kSmallList)
           .insert(std::string(kSmallList).size() - 4,
                   "Second Germany\nDL<951231\nDL>850101<991231\nY2<901002\n"
                   "99\nShared\nOH0>200101*\nKH*\nXX9<800101\n99\n"));
  // Most dates sit on or next to a bound in the list. The empty one and "9x0101" give no usable
  // contact date.
  const char* dates[] = {"841231", "850101", "901002", "901003", "951231", "991231",
                         "000101", "200101", "240101", "",       "9x0101"};
  int checked = 0;
  for (const std::string& call : SampleCalls()) {
    for (const char* date : dates) {
      const DxccMatch fast = search_->Find(call, date);
      const auto slow = testing::ReferenceFind(*file_, call, date);
      ASSERT_EQ(fast.country, slow.country) << call << " " << date;
      // The reason is compared for placed calls as well, where both sides must leave it empty.
      ASSERT_EQ(std::string(fast.reason), slow.reason) << call << " " << date;
      ASSERT_EQ(std::string(fast.call), slow.call) << call << " " << date;
      // The reference leaves its candidate empty when nothing is found, so candidates are compared
      // only for placed calls.
      if (fast.country != 0) {
        ASSERT_EQ(Candidate(fast), slow.candidate) << call;
      }
      ++checked;
    }
  }
  // Guards against passing with no comparison made. A full run makes 20013 times 11, or 220143.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace kesto::awards
