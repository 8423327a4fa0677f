// The Worked All States count: the state at the end of a location, US calls,
// the band grid, the rows.
#include "kesto/awards/was_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kesto/awards/tests/award_log_fixture.h"

namespace kesto::awards {
namespace {

// Expected rows are typed with '|' for legibility; this swaps in the kVerticalLine character that
// WasTally::Rows really emits.
std::string Bars(std::string text) {
  std::replace(text.begin(), text.end(), '|', kVerticalLine);
  return text;
}

// Gives the same 1-based slot as StateOfQth, 0 for an unknown code, so the grid checks need no
// hard-coded positions: "AZ" is fourth in the table and gives 4.
int Slot(std::string_view code) {
  const auto at = std::find(kStateTable.begin(), kStateTable.end(), code);
  return at == kStateTable.end() ? 0 : static_cast<int>(at - kStateTable.begin()) + 1;
}

// The edge cases follow from looking at the last three characters only. "xAZ" counts because no
// word boundary is required, "A.Z" fails because its last two characters are ".Z", and "AZ" alone
// is too short.
TEST(StateOfQth, TakesTheAbbreviationAtTheEnd) {
  const struct {
    const char* qth;
    const char* state;  // "" for none
  } cases[] = {
      {"Phoenix, Az.", "AZ"},
      {"Phoenix az", "AZ"},
      {"Phoenix, AZ", "AZ"},
      {"Phoenix, AZ   ", "AZ"},
      {"Tucson AZ.", "AZ"},
      {"Phoenix, USA", ""},
      {"Washington, Dc", ""},
      {"AZ", ""},
      {"Z.", ""},
      {".", ""},
      {"", ""},
      {"xAZ", "AZ"},
      {"A.Z", ""},
      {"Anchorage, Ak", "AK"},
      {"Omaha, Ne", "NE"},
  };
  for (const auto& c : cases) {
    const int state = StateOfQth(c.qth);
    EXPECT_EQ(state == 0 ? std::string() : std::string(kStateTable[state - 1]), c.state)
        << '"' << c.qth << '"';
  }
}

// "AK0Z" and "AL7X" sit at the upper end of the accepted range and "AM1A" just past it; "XK1"
// shows that a K counts only as the first character.
TEST(IsWasUsCall, KnwAndAaToAl) {
  for (const char* call : {"K1ABC", "N0X", "W9Y", "AA1A", "AB2C", "AK0Z", "AL7X"})
    EXPECT_TRUE(IsWasUsCall(call)) << call;
  for (const char* call : {"AM1A", "A4XYZ", "A", "", "VE3X", "XK1"})
    EXPECT_FALSE(IsWasUsCall(call)) << call;
}

class WasTallyTest : public testing::AwardLogTest {
 protected:
  // Starts from an empty tally, so a test can scan twice with different mode classes without the
  // first count leaking into the second.
  void Scan(ModeClass mode_class = ModeClass::kAll) {
    tally_ = WasTally();
    LogScan(log()).Run(mode_class, nullptr, [&](const ScannedContact& c) { tally_.Count(c); });
  }
  WasTally tally_;
};

TEST_F(WasTallyTest, BandEdgesCardsAndRows) {
  Add({.call = "K7AA", .freq = "21450.00", .qth = "Phoenix, Az."});
  Add({.call = "K7AB", .freq = "21451.00", .qth = "Tucson, Az"});
  Add({.call = "W7AC", .freq = "14070", .qth = "Mesa AZ"});  // 140.70 kHz: no band
  Add({.call = "N6AA", .freq = "7010.00", .qth = "Fresno, Ca", .qsl = logdata::kQslReceived});
  Add({.call = "N6AB", .freq = "7020.00", .qth = "Napa, Ca", .qsl = logdata::kQslReceived});
  Add({.call = "VE3AA", .freq = "7020.00", .qth = "Ontario, Ca", .qsl = logdata::kQslReceived});
  Add({.call = "AL7AA", .freq = "28400.00", .qth = "Juneau, Ak"});
  Add({.call = "KL7AA",
       .freq = "28400.00",
       .qth = "Nome, Ak",
       .del_mark = logdata::kDelMarkDeleted});  // deleted: counted as DXCC counts it
  Scan();
  const AwardGrid& grid = tally_.grid();
  EXPECT_EQ(grid.Cell(Slot("AZ"), 7), kCellWorked);
  EXPECT_EQ(grid.Cell(Slot("AZ"), 0), kCellWorked);
  EXPECT_EQ(grid.Cell(Slot("CA"), 3), kCellWorked | kCellConfirmed);
  // Two confirmed Californian contacts on 40 m make one state. VE3AA also ends in "Ca" but is
  // dropped earlier, by its call.
  EXPECT_EQ(grid.Total(3), 1);

  const auto rows = tally_.Rows();
  ASSERT_EQ(rows.size(), 51u);
  EXPECT_EQ(rows[0],
            Bars("  AK      |     |     |     |     |     |     |     |     |  Y/n|   Y/n"));
  EXPECT_EQ(rows[3],
            Bars("  AZ      |     |     |     |     |     |     |  Y/n|     |     |   Y/n"));
  EXPECT_EQ(rows[4],
            Bars("  CA      |     |     |  Y/Y|     |     |     |     |     |     |   Y/Y"));
  // NE is the last slot, 50, hence index 49. A state never worked keeps its band cells blank, yet
  // its Any column still reads n/n.
  EXPECT_EQ(rows[49],
            Bars("  NE      |     |     |     |     |     |     |     |     |     |   n/n"));
  EXPECT_EQ(rows[0].size(), 71u);
  // AZ on 15 m and AK on 10 m were worked but not confirmed, so their columns total 0: the totals
  // row counts confirmed states only.
  EXPECT_EQ(rows[50], Bars("\x10 Totals \x11|    0|    0|    1|    0|    0|    0|    0|    0|    0|"
                           "     1"));
  EXPECT_EQ(rows[50].size(), 71u);
}

// One station in one state, on 20 m in one mode and 40 m in another. Each scan must fill only its
// own band, and the zero for band 5 after the second scan also proves that the count began afresh.
TEST_F(WasTallyTest, ASecondOpeningCountsOnlyItsClass) {
  Add({.call = "K7AA", .freq = "14020.00", .qth = "Phoenix, Az", .mode = 2});
  Add({.call = "K7AA", .freq = "7200.00", .qth = "Phoenix, Az", .mode = 32});
  Scan(ModeClass::kCw);
  EXPECT_EQ(tally_.grid().Cell(Slot("AZ"), 5), kCellWorked);
  EXPECT_EQ(tally_.grid().Cell(Slot("AZ"), 3), 0);
  Scan(ModeClass::kVoice);
  EXPECT_EQ(tally_.grid().Cell(Slot("AZ"), 5), 0);
  EXPECT_EQ(tally_.grid().Cell(Slot("AZ"), 3), kCellWorked);
}

}  // namespace
}  // namespace kesto::awards
