// The DXCC count over a small log: placement by name and by prefix with the
// dates in their century, the band grid, the rows and the prefix message.
#include "kesto/awards/dxcc_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kesto/awards/tests/award_log_fixture.h"

namespace kesto::awards {
namespace {

using testing::Contact;

// The trailing numbers are the country numbers the tests expect, counted from 1 in list order. A
// country is its name, its prefix lines and a closing 99, and 999 ends the list. Bounds are
// written yymmdd, "<" for the last day and ">" for the first, both inclusive. OH0* stands under
// both Finland and the Aland Islands, so an OH0 call has two candidates, 4 and 5; tests of the
// choice rely on that pair.
const char kList[] =
    "Fed. Rep. of Germany\nDL<901002\n99\n"  // 1
    "Germany\nDL>901003\n99\n"               // 2
    "Hawaii\nKH6\n99\n"                      // 3
    "Finland\nOH\nOH0*\n99\n"                // 4
    "Aland Islands\nOH0*\n99\n"              // 5
    "Japan\nJA\nJD1<991231>850101\n99\n"     // 6
    "999\n";

// The screen's vertical line written as "|" in the expected rows.
std::string Bars(std::string text) {
  // Replaces one character by one character, so the length stays the same and the 70-byte row
  // checks hold with either line character.
  std::replace(text.begin(), text.end(), '|', kVerticalLine);
  return text;
}

// What Scan() keeps of one contact. The texts are copied into strings of its own, so a test can
// read them after the scan callback has returned.
struct Placed {
  std::string call;
  int country;
  bool by_name;
  std::vector<int> choices;
  std::string reason;
};

class DxccTallyTest : public testing::AwardLogTest {
 protected:
  // The file must be loaded before the tally, which is built from it. The Load error goes into the
  // assertion, so a badly formed list shows its reason.
  void LoadList(const std::string& text) {
    WriteFile("DXCC.DAT", text);
    std::string error;
    file_ = DxccFile::Load("DXCC.DAT", &error);
    ASSERT_TRUE(file_) << error;
    tally_.emplace(*file_);
  }
  // Scans the log as the window does, counting each placed contact for the
  // country its prefix gave (no choice asked).
  std::vector<Placed> Scan(ModeClass mode_class = ModeClass::kAll) {
    // A fresh tally for each scan: a test that scans several times, as the mode class test does,
    // must not see the marks of the run before.
    tally_.emplace(*file_);
    std::vector<Placed> out;
    LogScan(log()).Run(mode_class, nullptr, [&](const ScannedContact& c) {
      const DxccPlacement p = tally_->Place(c);
      // Country 0 means the contact could not be placed. It then has no line in the grid and goes
      // to the tally as an unplaced entry, which may become a "~~" row.
      if (p.country != 0) {
        tally_->Count(p.country, c);
      } else {
        tally_->AddUnplaced(p);
      }
      out.push_back({std::string(c.call), p.country, p.by_name, p.choices, std::string(p.reason)});
    });
    return out;
  }
  // The order matters to tests that index the result: unplaced rows first, then one row for each
  // listed country in list order, then the totals. With kList and nothing unplaced, Japan (6) is
  // at index 5 and the totals at 6.
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> texts;
    for (const DxccRow& row : tally_->Rows()) texts.push_back(row.text);
    return texts;
  }

  // Declared before the tally so that it is destroyed after it, as the tally is made from this
  // file.
  std::optional<DxccFile> file_;
  std::optional<DxccTally> tally_;
};

// Log dates are mmddyy and list bounds yymmdd, both with two-digit years. Compared as bare digits,
// 061526 would become 260615, below 901002, and land in country 1. With the century it is 2026,
// after 901003, and so country 2.
TEST_F(DxccTallyTest, DatesCompareWithTheirCentury) {
  LoadList(kList);
  Add({.call = "DL1AA", .date = "100290"});  // 2 October 1990: the last day of the first
  Add({.call = "DL1AA", .date = "100390"});
  Add({.call = "DL1AA", .date = "061526"});  // 2026
  Add({.call = "JA1AA", .date = "061526"});  // no qualifier: no bound
  Add({.call = "JD1AB", .date = "123199"});
  // 1 January 2000 is one day past the 991231 bound. No other entry covers JD1, so the contact
  // stays unplaced and carries the date reason, not the unknown-prefix one.
  Add({.call = "JD1AB", .date = "010100"});  // after its upper bound
  const auto placed = Scan();
  ASSERT_EQ(placed.size(), 6u);
  EXPECT_EQ(placed[0].country, 1);
  EXPECT_EQ(placed[1].country, 2);
  EXPECT_EQ(placed[2].country, 2);
  EXPECT_EQ(placed[3].country, 6);
  EXPECT_EQ(placed[4].country, 6);
  EXPECT_EQ(placed[5].country, 0);
  EXPECT_EQ(placed[5].reason, kDateCheckFailure);
}

// With no successor entry for DL, the two contacts after 2 October 1990 have nowhere to go, while
// the one on the last day still counts. The two failures share a call yet keep a row each, so
// unplaced rows are not merged by call.
TEST_F(DxccTallyTest, APrefixEndedBeforeTheContactIsADateCheckFailure) {
  LoadList("Fed. Rep. of Germany\nDL<901002\n99\n999\n");
  Add({.call = "DL1AA", .date = "100390"});
  Add({.call = "DL1AA", .date = "061526"});
  Add({.call = "DL1AA", .date = "100290"});
  Scan();
  const auto rows = RowTexts();
  ASSERT_EQ(rows.size(), 4u);  // two unplaced, one country, the totals
  EXPECT_EQ(rows[0], "~~Date check failure DL1AA        ");
  EXPECT_EQ(rows[1], "~~Date check failure DL1AA        ");
  // The name is shown with each word capitalised, "Of" where the list has "of". The contact has no
  // frequency given, and the fixture's default puts it in the fifth band column; the last column
  // sums up the whole country as worked/confirmed.
  EXPECT_EQ(rows[2],
            Bars("Fed. Rep. Of Germany         |   |   |   |   |Y/n|   |   |   |   | Y/n"));
}

// For equal lengths the first part is used when it is itself a list entry, as KH6 is. DL1A is not
// one, though it begins with DL: placed by its prefix it would give 2 on this date, but the
// expected 6 comes from JA1B.
TEST_F(DxccTallyTest, PortableCallsArePlacedByTheRightPart) {
  LoadList(kList);
  const struct {
    const char* call;
    int country;
  } cases[] = {
      {"W1AW/KH6", 3},   // the shorter part
      {"OH1AB/P", 4},    // a one-letter part: the home call
      {"KH6/JA1", 3},    // equal lengths: the first part, a listed prefix
      {"DL1A/JA1B", 6},  // equal lengths: the first part is not listed
      {"ZZ1/QQ2", 0},
  };
  // One late date for every case keeps the date bounds from deciding the outcome: in 2026 DL still
  // leads to Germany (2).
  for (const auto& c : cases) Add({.call = c.call, .date = "061526"});
  const auto placed = Scan();
  ASSERT_EQ(placed.size(), std::size(cases));
  for (std::size_t i = 0; i < placed.size(); ++i)
    EXPECT_EQ(placed[i].country, cases[i].country) << cases[i].call;
}

// The decimal point decides how a frequency is read: "18100" becomes 181.00 and has no band, while
// "18100.0" is band 6. The 160 meter band runs from 1800 to 2000 kHz, so 1799.99 falls just below
// it and 2000.00, its upper edge, still marks band 1.
TEST_F(DxccTallyTest, BandEdgesAndTheRowOfACountry) {
  LoadList(kList);
  Add({.call = "JA1AA", .freq = "18100"});  // normalised to 181.00: no band
  Add({.call = "JA1AA", .freq = "18100.0", .qsl = logdata::kQslReceived});
  Add({.call = "JA1AA", .freq = "1799.99"});
  Add({.call = "JA1AA", .freq = "2000.00"});
  Scan();
  const AwardGrid& grid = tally_->grid();
  EXPECT_EQ(grid.Cell(6, 6), kCellWorked | kCellConfirmed);
  EXPECT_EQ(grid.Cell(6, 1), kCellWorked);
  // Cell 0 gathers contacts outside the bands. It has no column of its own in the row text.
  EXPECT_EQ(grid.Cell(6, 0), kCellWorked);  // the hidden cell
  EXPECT_EQ(grid.Total(6), 1);
  const auto rows = RowTexts();
  ASSERT_EQ(rows.size(), 7u);
  const std::string japan =
      Bars("Japan                        |Y/n|   |   |   |   |Y/Y|   |   |   | Y/Y");
  EXPECT_EQ(rows[5], japan);
  // 29 characters of name, nine band cells of 4 with their line, and a last column of 5: 29 + 36 +
  // 5 = 70.
  EXPECT_EQ(rows[5].size(), 70u);
  // A country without contacts still has a row. Its band cells are blank, but the last column says
  // n/n.
  EXPECT_EQ(rows[0],
            Bars("Fed. Rep. Of Germany         |   |   |   |   |   |   |   |   |   | n/n"));
  EXPECT_EQ(rows[6], Bars("\x10\x10\x10 DXCC confirmed \x11\x11\x11       |  0|  0|  0|  0|  0|  1|"
                          "  0|  0|  0|   1"));
  EXPECT_EQ(rows[6].size(), 70u);
}

// The band total counts countries, not cards: the second Japanese card on band 5 must not raise it
// to 2. The last figure is 2 for Japan and Finland.
TEST_F(DxccTallyTest, ASecondCardOnAConfirmedBandLeavesTheTotal) {
  LoadList(kList);
  Add({.call = "JA1AA", .qsl = logdata::kQslReceived});
  Add({.call = "JA2BB", .qsl = logdata::kQslReceived});
  Add({.call = "JA3CC", .freq = "7010", .qsl = logdata::kQslReceived});  // 70.10: no band
  Add({.call = "OH1AA", .freq = "7010.00", .qsl = logdata::kQslReceived});
  Scan();
  EXPECT_EQ(tally_->grid().Total(5), 1);
  EXPECT_EQ(tally_->grid().Total(3), 1);
  EXPECT_EQ(tally_->Rows().back().text,
            Bars("\x10\x10\x10 DXCC confirmed \x11\x11\x11       |  0|  0|  1|  0|  1|  0|"
                 "  0|  0|  0|   2"));
}

// A country the companion names (an earlier choice, an imported COUNTRY)
// places the contact when its Qth names none; a Qth naming one still wins.
TEST_F(DxccTallyTest, TheCompanionsCountryPlacesWithoutAsking) {
  LoadList(kList);
  Add({.call = "OH0AB", .qth = "Mariehamn"});
  Add({.call = "OH0AB", .qth = "Finland"});
  std::vector<DxccPlacement> placed;
  LogScan(log()).Run(ModeClass::kAll, nullptr, [&](const ScannedContact& c) {
    // Calls Place directly, since Scan() passes no companion country.
    placed.push_back(tally_->Place(c, "Aland Islands"));
  });
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].country, 5);
  EXPECT_TRUE(placed[0].by_name);
  EXPECT_TRUE(placed[0].choices.empty());
  EXPECT_EQ(placed[1].country, 4);
  EXPECT_TRUE(placed[1].by_name);
  placed.clear();
  LogScan(log()).Run(ModeClass::kAll, nullptr, [&](const ScannedContact& c) {
    placed.push_back(tally_->Place(c, "Atlantis"));
  });
  EXPECT_EQ(placed[0].choices, (std::vector<int>{4, 5}));  // no such country: asked
}

// A Qth match ignores case and looks at the first 30 characters. In the second contact 13 letters
// and 17 spaces fill those 30, so the x in place 31 does not matter.
TEST_F(DxccTallyTest, ANameInTheQthPlacesWithoutAsking) {
  LoadList(kList);
  Add({.call = "OH0AB", .qth = "Aland Islands"});
  Add({.call = "OH0AB", .qth = "ALAND ISLANDS                 x"});  // 30 characters compared
  Add({.call = "OH0AB", .qth = "Mariehamn"});
  Add({.call = "OH1AB", .qth = "Helsinki"});
  Add({.call = "DL1AA", .qth = "Hawaii", .date = "100390"});  // the name wins over the call
  const auto placed = Scan();
  EXPECT_EQ(placed[0].country, 5);
  EXPECT_TRUE(placed[0].by_name);
  EXPECT_TRUE(placed[0].choices.empty());
  EXPECT_EQ(placed[1].country, 5);
  // Mariehamn is no country name, so the prefix decides: the first candidate, 4, is given and both
  // are offered as choices. OH1AB below matches just the unshared OH and offers none.
  EXPECT_EQ(placed[2].country, 4);
  EXPECT_FALSE(placed[2].by_name);
  EXPECT_EQ(placed[2].choices, (std::vector<int>{4, 5}));
  EXPECT_TRUE(placed[3].choices.empty());
  // By call and date this contact would be Germany (2); the Qth makes it Hawaii.
  EXPECT_EQ(placed[4].country, 3);
}

TEST_F(DxccTallyTest, AChoiceOffersAtMostTenCountries) {
  std::string list;
  // Twelve countries share VP8*, two more than a choice offers, so 11 and 12 must be cut off.
  for (int n = 1; n <= 12; ++n) list += "Island " + std::to_string(n) + "\nVP8*\n99\n";
  LoadList(list + "999\n");
  Add({.call = "VP8AA"});
  const auto placed = Scan();
  EXPECT_EQ(placed[0].choices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(DxccTallyTest, UnplacedUsCallsGiveNoRow) {
  LoadList(kList);
  for (const char* call : {"K1ABC", "W1X", "N2Q", "AA1AA", "ZZ9ZZ", "ZZ1/QQ2", "1ABC"}) {
    Add({.call = call});
  }
  Scan();
  const auto rows = RowTexts();
  // Seven contacts go unplaced, but K1ABC, W1X, N2Q and AA1AA are left out, which leaves three
  // rows. The other seven are six countries and the totals. The call in an unplaced row is padded
  // to 13 characters.
  ASSERT_EQ(rows.size(), 3u + 7u);
  EXPECT_EQ(rows[0], "~~Unknown prefix ZZ9ZZ        ");
  EXPECT_EQ(rows[1], "~~Unknown prefix QQ2          ");  // as the second round shortened it
  EXPECT_EQ(rows[2], "~~Unknown prefix 1ABC         ");
}

// Each contact has its own band, so the bands marked after a scan tell which contacts passed the
// filter. SSTV on band 4 belongs to none of the three narrower classes and appears under kAll
// alone.
TEST_F(DxccTallyTest, OnlyTheChosenModeClassCounts) {
  LoadList(kList);
  Add({.call = "JA1AA", .freq = "14070.00", .mode = 2});   // CW
  Add({.call = "JA1AA", .freq = "7070.00", .mode = 31});   // USB
  Add({.call = "JA1AA", .freq = "3570.00", .mode = 40});   // FT8
  Add({.call = "JA1AA", .freq = "21300.00", .mode = 47});  // digital voice
  Add({.call = "JA1AA",
       .freq = "28100.00",
       .mode = 13,  // Pactor, deleted: still counted
       .del_mark = logdata::kDelMarkDeleted});
  Add({.call = "JA1AA", .freq = "10120.00", .mode = 34});  // SSTV
  const struct {
    ModeClass mode_class;
    std::vector<int> bands;
  } cases[] = {
      {ModeClass::kCw, {5}},
      {ModeClass::kVoice, {3, 7}},
      {ModeClass::kDigital, {2, 9}},
      {ModeClass::kAll, {2, 3, 4, 5, 7, 9}},
  };
  for (const auto& c : cases) {
    // The returned placements are not needed; the call is made for the tally it rebuilds.
    Scan(c.mode_class);
    std::vector<int> bands;
    for (int band = 1; band <= kBandCount; ++band)
      if (tally_->grid().Cell(6, band) != 0) bands.push_back(band);
    EXPECT_EQ(bands, c.bands) << static_cast<int>(c.mode_class);
  }
}

TEST_F(DxccTallyTest, TheChoiceWritesOnlyTheQthBytes) {
  LoadList(kList);
  logdata::LogRecord stored{};
  // A varying pattern rather than zeros, so that a stray write outside the Qth bytes shows up as a
  // difference.
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<std::uint8_t>(i * 7);
  const logdata::LogRecord written = DxccTally::WithCountryQth(stored, file_->CountryName(5));
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (i < 42 || i > 82) {
      EXPECT_EQ(written[i], stored[i]) << i;
    }
  }
  // The 41 bytes from 42 to 82 are the name in capitals padded to 30, a zero byte and ten spaces.
  // The explicit length 31 keeps the zero byte in the expected string. The padded 30 are what a
  // Qth match compares.
  EXPECT_EQ(std::string(written.begin() + 42, written.begin() + 83),
            std::string("ALAND ISLANDS                 \0", 31) + std::string(10, ' '));
}

// The upper bound is printed first even though the list gives the lower one first. Full lines
// break after a comma, here at 52 characters: 21 + 3 + 7 x 4 in the first, 13 x 4 in the second.
// The last line has no trailing comma, and a number past the list gives no lines.
TEST_F(DxccTallyTest, PrefixLinesJoinEntriesWithTheirQualifiers) {
  std::string list = "Germany\nDL>901003<991231\nDA\n";
  for (int n = 10; n < 40; ++n) list += "D" + std::to_string(n) + "\n";
  LoadList(list + "99\n999\n");
  const auto lines = tally_->PrefixLines(1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "DL(<991231)(>901003),DA,D10,D11,D12,D13,D14,D15,D16,");
  EXPECT_EQ(lines[1], "D17,D18,D19,D20,D21,D22,D23,D24,D25,D26,D27,D28,D29,");
  EXPECT_EQ(lines[2], "D30,D31,D32,D33,D34,D35,D36,D37,D38,D39");
  EXPECT_TRUE(tally_->PrefixLines(2).empty());
}

TEST_F(DxccTallyTest, ScanReportsProgressAndConvertsLegacyRecords) {
  LoadList(kList);
  // Enough records to pass number 4096, where progress is reported. They are USB, so the CW scan
  // below skips them and yields just the legacy contact.
  for (int i = 0; i < 5000; ++i) Add({.call = "JA1AA", .mode = 31});
  // A legacy record: "mm/dd/yy" with the year's last digit on the DelMark byte.
  const std::int32_t legacy = Add({.call = "JA9ZZ"});
  std::string record = StoredRecord(legacy);
  record.replace(191, 8,
                 "06/15/9"
                 "5");
  // The log is closed before its file is rewritten from outside and opened again afterwards, so
  // the scan reads the altered bytes.
  log().Close();
  {
    std::string all = ReadFile("KESTO.DAT");
    // Records are 200 bytes and numbered from 1, so record n starts at (n - 1) x 200.
    all.replace((legacy - 1) * 200, 200, record);
    WriteFile("KESTO.DAT", all);
  }
  log().Open();
  std::vector<std::int32_t> reported;
  std::vector<std::string> dates;
  DxccTally tally(*file_);
  LogScan(log()).Run(
      ModeClass::kCw,
      [&](std::int32_t n, std::int32_t total) {
        reported.push_back(n);
        EXPECT_EQ(total, legacy);
      },
      [&](const ScannedContact& c) { dates.emplace_back(c.date); });
  // Progress comes at the first contact record, 2, as record 1 is the control record, then at 4096
  // and at the last one, 5002. It counts records read, including those the mode class rejects.
  EXPECT_EQ(reported, (std::vector<std::int32_t>{2, 4096, legacy}));
  EXPECT_EQ(dates, std::vector<std::string>{"061595"});
  // Converted and written back as ReadRecord does, the DelMark cleared.
  EXPECT_EQ(StoredRecord(legacy).substr(191, 8), std::string("061595 \0", 8));
}

}  // namespace
}  // namespace kesto::awards
