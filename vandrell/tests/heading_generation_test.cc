// Generation of BEAMHEAD, BEAMHEAD.IDX and the chart with the real KLAVEN:
// small lists byte for byte, the shipped list against a model of the table,
// index and pages, and the failures that must leave the old files in place.
#include "vandrell/heading_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "index/check.h"
#include "logdata/heading_table.h"
#include "logdata/text_helpers.h"
#include "platform/devices/child_program.h"
#include "vandrell/beamhead_dat.h"
#include "vandrell/tests/setup_dir.h"

namespace kesto::vandrell {
namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The count must not be negative; the cast would turn it into a huge length.
std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A table line written out field by field.
std::string TableLine(const char* prefix4, const char* location, const char* figures16) {
  // A line has 52 bytes: 4 of prefix, 30 of location, 16 of figures, then CR and LF. The resize
  // both fills a short location and cuts a long one.
  std::string line = std::string(prefix4) + location;
  line.resize(34, ' ');
  return line + figures16 + "\r\n";
}

class HeadingGenerationTest : public SetupDirTest {
 protected:
  void WriteData(const std::string& text) {
    WriteBytes("BEAMHEAD.DAT", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  HeadingResult Generate(ListingTarget listing = ListingTarget::kNone,
                         const ChildRunner& runner = platform::RunChild) {
    const std::optional<std::string> klaven = platform::FindKlaven();
    // This marks the test as failed but goes on; the plain name given by value_or below keeps the
    // empty optional from being read.
    EXPECT_TRUE(klaven) << "klaven is built beside the tests";
    HeadingRun run{"W1AW  ", {"40", "0", "75", "0"}, listing, klaven.value_or("klaven")};
    // Only the texts of the latest run are kept, so a test may call Generate several times.
    statuses_.clear();
    return GenerateHeadings(
        run, [this](std::string_view text) { statuses_.emplace_back(text); }, runner);
  }
  std::vector<std::string> statuses_;
};

// The chart's page heading for W1AW at 40 0, 75 0, as the lines are centred
// on 70 columns after a margin of 10.
std::string PageHeading(int page) {
  std::string h;
  // The form feed stands before a page, not after it, so the first page has none and the chart
  // does not end with one.
  if (page > 1) h += "\f";
  h += " \r\n \r\n \r\n";
  // 30 characters centred on 70 leave 20 in front, and the margin makes 30. An odd remainder is
  // rounded up: the 33 characters of the position line get 19 and the margin, 29.
  h += Spaces(30) + "Antenna heading chart for W1AW\r\n \r\n";
  // The note appears on the first page only. Its two lines and the blank one after them are the
  // three entries by which that page holds fewer than the others.
  if (page == 1) {
    h += Spaces(11) + "Note: what might appear as multiple entries for a call prefix can be\r\n";
    h += Spaces(18) + "caused by the prefix covering a large area of the globe\r\n\r\n";
  }
  h += Spaces(29) + "Latitude: 40 0    Longitude: 75 0\r\n \r\n";
  const std::string number = std::to_string(page);
  // 42 is right for page numbers of one and of two digits: "Page 1" leaves 32 in front, and "Page
  // 10" leaves 31.5, rounded up to 32.
  h += Spaces(42) + "Page " + number + "\r\n \r\n";
  // Prefix starts at column 10, Location at 20 and the figures at 49, counted from 0; the entry
  // lines use the same columns.
  h += Spaces(10) + "Prefix    Location" + Spaces(21) + "Dir Rev  Miles Kilometers\r\n \r\n";
  return h;
}

TEST_F(HeadingGenerationTest, SmallListTableIndexAndChartByHand) {
  // London's and Tokyo's coordinates: the figures of the worked examples.
  WriteData(
      "JA1,tokyo,35.68,-139.69,AS\n"
      "K0-K2,\"london, ohio\",51.5,0.12,NA\n"
      "*XX,listed only,51.5,0.12,EU\n"
      "G,london,51.5,0.12,EU\n"
      "G,greenwich,51.5,0.12,EU\n");
  const HeadingResult result = Generate(ListingTarget::kDiskFile);
  ASSERT_EQ(result.outcome, HeadingOutcome::kBuilt);
  EXPECT_EQ(result.entries, 5);
  // The range K0-K2 gives three lines, JA1 and the two G entries one each, and the starred entry
  // none.
  EXPECT_EQ(result.lines, 6);
  EXPECT_EQ(result.keys, 5);
  EXPECT_TRUE(result.problems.empty());

  // Fields of 3, 3, 5 and 5 characters. Miles are set to the right and kilometres to the left, so
  // 3531 and 5683 run together.
  const std::string london = "51 231 35315683 ";
  // The table is sorted by whole lines, which puts Greenwich before London although the data has
  // them the other way round.
  EXPECT_EQ(Text(ReadBytes("BEAMHEAD")), TableLine("G   ", "Greenwich", london.c_str()) +
                                             TableLine("G   ", "London", london.c_str()) +
                                             TableLine("JA1 ", "Tokyo", "332152 675710874") +
                                             TableLine("K0  ", "London, Ohio", london.c_str()) +
                                             TableLine("K1  ", "London, Ohio", london.c_str()) +
                                             TableLine("K2  ", "London, Ohio", london.c_str()));
  // Two entries with one prefix give one key, to the first of their lines.
  EXPECT_EQ(IndexEntries("BEAMHEAD.IDX"),
            (std::vector<std::pair<std::string, std::int32_t>>{
                {"G    ", 1}, {"JA1  ", 3}, {"K0   ", 4}, {"K1   ", 5}, {"K2   ", 6}}));

  const std::string figures = " 51 231   3531     5683\r\n";
  // The chart keeps the order of the data file, leaves ranges as written and includes the starred
  // entry without its star.
  EXPECT_EQ(Text(ReadBytes("HEADING")),
            PageHeading(1) +  //
                Spaces(10) + "JA1       Tokyo" + Spaces(24) + "332 152   6757    10874\r\n" +
                Spaces(10) + "K0-K2     London, Ohio" + Spaces(17) + figures +  //
                Spaces(10) + "XX        Listed Only" + Spaces(18) + figures +   //
                Spaces(10) + "G         London" + Spaces(23) + figures +        //
                Spaces(10) + "G         Greenwich" + Spaces(20) + figures);
  for (const char* work : {"BEAMHEAD.WRK", "BEAMIDX.WRK", "HEADING.WRK"}) {
    EXPECT_FALSE(Exists(work)) << work;
  }
  EXPECT_EQ(statuses_.front(), "Prefix = JA1");
  EXPECT_NE(std::find(statuses_.begin(), statuses_.end(), "Prefix = *XX"), statuses_.end());
  // Two entries have the prefix G, but the status is shown once.
  EXPECT_EQ(std::count(statuses_.begin(), statuses_.end(), "Prefix = G"), 1);
  const auto writing = std::find(statuses_.begin(), statuses_.end(), "Writing index records");
  // Must stop the test when the text is missing, because the next line reads the element after it.
  ASSERT_NE(writing, statuses_.end());
  EXPECT_EQ(*(writing + 1), "At  0");
  // The final count equals the number of keys, 5, not the six table lines.
  EXPECT_EQ(statuses_.back(), "At  5");
}

TEST_F(HeadingGenerationTest, LongNamesKeepABlankBeforeTheFigures) {
  WriteData("*A-VERY-LONG-STARRED-TEXT,abcdefghijklmnopqrstuvwxyzabcd,51.5,0.12\n");
  ASSERT_EQ(Generate(ListingTarget::kDiskFile).outcome, HeadingOutcome::kBuilt);
  const std::string chart = Text(ReadBytes("HEADING"));
  // The prefix runs past column 20 and the location past column 49, so each is followed by one
  // blank instead of being cut. The second blank before 51 comes from the bearing's width of
  // three.
  EXPECT_NE(chart.find(Spaces(10) + "A-VERY-LONG-STARRED-TEXT Abcdefghijklmnopqrstuvwxyzabcd" +
                       "  51 231   3531     5683\r\n"),
            std::string::npos)
      << chart;
  // A starred entry never reaches the table, so the run succeeds with an empty one.
  EXPECT_EQ(ReadBytes("BEAMHEAD").size(), 0u);
}

TEST_F(HeadingGenerationTest, MalformedRangesAndBadEntriesAreReportedAndSkipped) {
  // The last line has too few items and also no newline, so the end of the file is covered too.
  WriteData(
      "VE1-VE9,canada,45,75\n"
      "-K,nothing,10,10\n"
      "K2-K0,backwards,10,10\n"
      "W1,boston,4x,71\n"
      "W2,new york,40.71,74.01\n"
      "W3,philadelphia");
  const HeadingResult result = Generate();
  ASSERT_EQ(result.outcome, HeadingOutcome::kBuilt);
  EXPECT_EQ(result.lines, 10);  // nine VE lines and W2
  // The order is not that of the lines: bad entries are reported first, and malformed ranges
  // follow.
  EXPECT_EQ(
      result.problems,
      (std::vector<std::string>{
          "line 4: latitude \"4x\" is not a latitude", "line 6: fewer than four items",
          "line 2: the range \"-K\" is malformed", "line 3: the range \"K2-K0\" is malformed"}));
  EXPECT_EQ(IndexEntries("BEAMHEAD.IDX").size(), 10u);
}

TEST_F(HeadingGenerationTest, AFailedSortBuildsNothingAndKeepsTheOldFiles) {
  WriteBytes("BEAMHEAD", {'o', 'l', 'd'});
  WriteBytes("BEAMHEAD.IDX", {'i', 'd', 'x'});
  // G stands before DL on purpose. With data already in order, a sort that does nothing would
  // leave a correct table and the third case would not fail.
  WriteData("G,london,51.5,0.12\nDL,berlin,52.5,-13.4\n");
  const struct {
    const char* what;
    ChildRunner runner;
    HeadingOutcome outcome;
  } cases[] = {
      {"KLAVEN ends with an error", [](const std::vector<std::string>&) { return 3; },
       HeadingOutcome::kSortFailed},
      {"KLAVEN cannot be started", [](const std::vector<std::string>&) { return -1; },
       HeadingOutcome::kSortFailed},
      {"KLAVEN leaves it unsorted", [](const std::vector<std::string>&) { return 0; },
       HeadingOutcome::kTableDamaged},
      {"KLAVEN leaves it cut short",
       [](const std::vector<std::string>& argv) {
         // argv[1] is the file to be sorted. Its two lines take 104 bytes, so 60 leaves one whole
         // line and 8 bytes of the next.
         std::filesystem::resize_file(argv[1], 60);
         return 0;
       },
       HeadingOutcome::kTableDamaged},
  };
  for (const auto& c : cases) {
    const HeadingResult result = Generate(ListingTarget::kNone, c.runner);
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    // The old table and index must both survive, since replacing just one would leave a pair that
    // does not match.
    EXPECT_EQ(Text(ReadBytes("BEAMHEAD")), "old") << c.what;
    EXPECT_EQ(Text(ReadBytes("BEAMHEAD.IDX")), "idx") << c.what;
    EXPECT_FALSE(Exists("BEAMHEAD.WRK")) << c.what;
    EXPECT_FALSE(Exists("BEAMIDX.WRK")) << c.what;
  }
  const HeadingResult failed =
      Generate(ListingTarget::kNone, [](const std::vector<std::string>&) { return 3; });
  // The exit status of the sort program is handed on unchanged for the caller to report.
  EXPECT_EQ(failed.sort_status, 3);
}

TEST_F(HeadingGenerationTest, TheChartGoesToThePrinterOfKestoPrinter) {
  const std::string printer = (dir_ / "lpt1.out").string();
  setenv("KESTO_PRINTER", printer.c_str(), 1);
  WriteData("G,london,51.5,0.12\n");
  const HeadingResult result = Generate(ListingTarget::kPrinter);
  // Cleared before the first ASSERT, which would leave the test at once and let the variable reach
  // later tests.
  unsetenv("KESTO_PRINTER");
  ASSERT_EQ(result.outcome, HeadingOutcome::kBuilt);
  EXPECT_FALSE(result.listing_failed);
  EXPECT_EQ(Text(ReadBytes(printer)), PageHeading(1) + Spaces(10) + "G         London" +
                                          Spaces(23) + " 51 231   3531     5683\r\n");
  // The chart goes to one target only; printing it leaves no disk copy.
  EXPECT_FALSE(Exists("HEADING"));
}

TEST_F(HeadingGenerationTest, WithoutAPrinterNothingIsDone) {
  // The directory does not exist, so the printer file cannot be opened or created.
  setenv("KESTO_PRINTER", (dir_ / "no-such-dir" / "lpt1").c_str(), 1);
  WriteData("G,london,51.5,0.12\n");
  const HeadingResult result = Generate(ListingTarget::kPrinter);
  unsetenv("KESTO_PRINTER");
  EXPECT_EQ(result.outcome, HeadingOutcome::kNoPrinter);
  // A missing printer ends the run before the table is built, even though the table itself does
  // not need one.
  EXPECT_FALSE(Exists("BEAMHEAD"));
  EXPECT_FALSE(Exists("BEAMHEAD.IDX"));
}

TEST_F(HeadingGenerationTest, NoDataFileIsSaid) {
  EXPECT_EQ(Generate().outcome, HeadingOutcome::kNoData);
  EXPECT_FALSE(Exists("BEAMHEAD"));
}

// The shipped list, read here with a plain reader of its own, is the model:
// its sorted lines are the table, the first line of each prefix the index,
// and its entries in file order the chart's pages.
class ShippedListTest : public HeadingGenerationTest {
 protected:
  struct ModelEntry {
    // The prefix is kept as the data file has it, ranges included, because the chart prints it
    // that way; the table lines expand it later.
    std::string prefix, location;
    HeadingFigures figures;
  };

  static std::vector<std::string> SplitCsv(const std::string& line) {
    // Begins with one empty item, so a line without commas still gives one. Quotes only switch the
    // meaning of commas and are dropped, as is the CR of a CRLF line: K0,"london, ohio" gives two
    // items.
    std::vector<std::string> items(1);
    bool quoted = false;
    for (char c : line) {
      if (c == '"')
        quoted = !quoted;
      else if (c == ',' && !quoted)
        items.emplace_back();
      else if (c != '\r')
        items.back() += c;
    }
    return items;
  }

  std::vector<ModelEntry> Model() {
    std::vector<ModelEntry> model;
    std::ifstream in(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT");
    std::string line;
    while (std::getline(in, line)) {
      const std::vector<std::string> items = SplitCsv(line);
      EXPECT_EQ(items.size(), 5u) << line;
      // The EXPECT above does not stop the loop, so this guards the access to the first four
      // items.
      if (items.size() < 4) continue;
      // The location is cut to 30 characters, the room the table line has for it. The figures come
      // from HeadingTo, so the model checks reading and layout, not the geometry.
      model.push_back({items[0], logdata::NAMECAS2(items[1]).substr(0, 30),
                       HeadingTo({40, 75}, {std::stod(items[2]), std::stod(items[3])})});
    }
    return model;
  }
};

TEST_F(ShippedListTest, TableIndexAndChartOfTheShippedList) {
  std::filesystem::copy_file(KESTO_DATA_SOURCE_DIR "/BEAMHEAD.DAT", "BEAMHEAD.DAT");
  const HeadingResult result = Generate(ListingTarget::kDiskFile);
  ASSERT_EQ(result.outcome, HeadingOutcome::kBuilt);
  EXPECT_TRUE(result.problems.empty());

  const std::vector<ModelEntry> model = Model();
  // Keeps the comparisons below from passing on an empty or badly shortened model.
  ASSERT_GT(model.size(), 1700u);
  std::vector<std::string> lines;
  for (const ModelEntry& e : model) {
    // A range gives one table line for each prefix in it, a starred entry none.
    for (const std::string& prefix : TablePrefixes(e.prefix, nullptr)) {
      std::string line = prefix + Spaces(4 - static_cast<int>(prefix.size())) + e.location;
      line.resize(34, ' ');
      char figures[32];
      std::snprintf(figures, sizeof figures, "%-3d%-3d%5d%-5d\r\n", e.figures.forward,
                    e.figures.reverse, e.figures.miles, e.figures.kilometres);
      lines.push_back(line + figures);
    }
  }
  // Sorting whole lines orders equal prefixes by location. The blanks that fill a short prefix
  // sort before letters and digits, so G comes before G3.
  std::sort(lines.begin(), lines.end());
  std::string table;
  for (const std::string& line : lines) table += line;
  const std::string written = Text(ReadBytes("BEAMHEAD"));
  EXPECT_EQ(written, table);

  // A few lines from 40 N 75 W written out by hand.
  for (const std::string& line : {TableLine("DL  ", "Fed. Rep. Of Germany", "48 228 39506357 "),
                                  TableLine("G3  ", "England", "49 229 34505553 "),
                                  TableLine("KH6 ", "Hawaii", "282102 49047892 "),
                                  TableLine("W7  ", "Salt Lake City, Utah", "284104 19273101 ")}) {
    // These lines do not depend on the model, so they would also catch an error in figures that
    // the model and the program share.
    EXPECT_NE(written.find(line), std::string::npos) << line;
  }

  std::vector<std::pair<std::string, std::int32_t>> keys;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0 || lines[i].compare(0, 4, lines[i - 1], 0, 4) != 0) {
      // Only the first line of each prefix gets a key. Line numbers count from 1, and the key is
      // the four prefix characters and a blank.
      keys.emplace_back(lines[i].substr(0, 4) + " ", static_cast<std::int32_t>(i + 1));
    }
  }
  EXPECT_EQ(IndexEntries("BEAMHEAD.IDX"), keys);
  EXPECT_TRUE(index::CheckIndexFile("BEAMHEAD.IDX").ok);

  std::string chart;
  int page = 0, on_page = 0;
  for (const ModelEntry& e : model) {
    // Page 0 stands for no page yet, so the first entry opens page 1. That page takes 44 entries,
    // the later ones 47.
    if (page == 0 || on_page == (page == 1 ? 44 : 47)) {
      chart += PageHeading(++page);
      on_page = 0;
    }
    std::string line = Spaces(10) + e.prefix;
    // Fills up to column 20 but always adds at least one blank: a line of 13 characters grows to
    // 20, one of 34 to 35. The location is treated the same way with column 49.
    line.resize(std::max<std::size_t>(line.size() + 1, 20), ' ');
    line += e.location;
    line.resize(std::max<std::size_t>(line.size() + 1, 49), ' ');
    char figures[40];
    std::snprintf(figures, sizeof figures, "%3d %3d  %5d %8d\r\n", e.figures.forward,
                  e.figures.reverse, e.figures.miles, e.figures.kilometres);
    chart += line + figures;
    ++on_page;
  }
  const std::string heading = Text(ReadBytes("HEADING"));
  EXPECT_EQ(heading, chart);
  // Each page but the first begins with a form feed.
  EXPECT_EQ(std::count(heading.begin(), heading.end(), '\f'), page - 1);
  // The entries beyond the first 44 are divided by 47, and adding 46 rounds up: 91 entries give 93
  // / 47 = 1 and so 2 pages, 92 give 94 / 47 = 2 and so 3.
  EXPECT_EQ(page, 1 + (static_cast<int>(model.size()) - 44 + 46) / 47);
}

}  // namespace
}  // namespace kesto::vandrell
