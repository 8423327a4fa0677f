// BEAMHEAD.DAT as read: entries, the damage that is reported and skipped by
// line, and the expansion of prefix ranges.
#include "vandrell/beamhead_dat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::vandrell {
namespace {

// Parses a text held in memory, so the tests need no file on disk.
BeamheadList Parse(std::string text) {
  platform::TextReader reader = platform::TextReader::OverText(std::move(text));
  return ParseBeamheadDat(reader);
}

// One text mixes the accepted forms: both kinds of line end, spaces around items, a quoted comma,
// an empty line, a leading plus sign, a missing fifth item and a last line without a line end.
TEST(BeamheadDatTest, EntriesAsRead) {
  const BeamheadList list = Parse(
      "3A,MONACO,43.73,-7.40,EU\r\n"
      "  BY1 , \"beijing, china\" , 39.90 , -116.40 , AS\n"
      "\n"
      "K0-K2,kansas,39,+94.5\n"
      "*VK0,heard island of the far south seas and more,-53.1,-73.5,AF");
  ASSERT_TRUE(list.problems.empty()) << list.problems.front();
  // The fatal form of the check stops the test before entries[3] is read from a shorter list.
  ASSERT_EQ(list.entries.size(), 4u);
  EXPECT_EQ(list.entries[0].prefix, "3A");
  EXPECT_EQ(list.entries[0].location, "Monaco");
  EXPECT_EQ(list.entries[0].line, 1);
  EXPECT_DOUBLE_EQ(list.entries[0].position.latitude, 43.73);
  EXPECT_DOUBLE_EQ(list.entries[0].position.longitude, -7.40);
  EXPECT_EQ(list.entries[1].prefix, "BY1");
  EXPECT_EQ(list.entries[1].location, "Beijing, China");
  EXPECT_EQ(list.entries[2].prefix, "K0-K2");
  EXPECT_EQ(list.entries[2].line, 4);
  EXPECT_DOUBLE_EQ(list.entries[2].position.longitude, 94.5);
  EXPECT_EQ(list.entries[3].prefix, "*VK0");
  // The location is cut to 30 characters, which here leaves the space after "South" at the end.
  EXPECT_EQ(list.entries[3].location, "Heard Island Of The Far South ");
  EXPECT_EQ(list.entries[3].line, 5);
}

TEST(BeamheadDatTest, DamagedEntriesAreReportedByLineAndSkipped) {
  const struct {
    const char* line;
    const char* problem;  // nullptr: read
  } cases[] = {
      {"G,England,52.77,1.47,EU", nullptr},
      {"G,England,52.77,1.47", nullptr},
      {"G,England,52.77", "fewer than four items"},
      {"G", "fewer than four items"},
      {",England,52.77,1.47,EU", "no prefix"},
      {"G,England,5x,1.47,EU", "latitude \"5x\""},
      {"G,England,,1.47,EU", "latitude \"\""},
      {"G,England,.,1.47,EU", "latitude \".\""},
      {"G,England,1.2.3,1.47,EU", "latitude \"1.2.3\""},
      {"G,England,-,1.47,EU", "latitude \"-\""},
      {"G,England,90.5,1.47,EU", "latitude \"90.5\""},
      {"G,England,52.77,180.01,EU", "longitude \"180.01\""},
      {"G,England,52.77,1e3,EU", "longitude \"1e3\""},
      {"\"G,England,52.77,1.47,EU", "fewer than four items"},  // quote never closed
      {"G\x1B[2J,England,52.77,1.47,EU", "the prefix holds a control character"},
      {"G,Eng\x07land,52.77,1.47,EU", "the location holds a control character"},
      {"G,England\x7F,52.77,1.47,EU", "the location holds a control character"},
  };
  for (const auto& c : cases) {
    const BeamheadList list = Parse(std::string("3A,Monaco,43.73,-7.40,EU\n") + c.line +
                                    "\n3B8,Mauritius,-20.35,-57.50,AF");
    if (!c.problem) {
      EXPECT_TRUE(list.problems.empty()) << c.line;
      EXPECT_EQ(list.entries.size(), 3u) << c.line;
      continue;
    }
    ASSERT_EQ(list.problems.size(), 1u) << c.line;
    EXPECT_TRUE(list.problems[0].starts_with("line 2: ")) << list.problems[0];
    EXPECT_NE(list.problems[0].find(c.problem), std::string::npos) << list.problems[0];
    ASSERT_EQ(list.entries.size(), 2u) << c.line;
    // Finding 3B8 in second place shows that reading went on after the damage; even a quote that
    // is never closed ends with its line.
    EXPECT_EQ(list.entries[1].prefix, "3B8") << c.line;
  }
}

// The text stops inside the second item, so the entry is reported and not kept with missing
// values.
TEST(BeamheadDatTest, ATruncatedLastEntryIsReported) {
  const BeamheadList list = Parse("3A,Monaco,43.73,-7.40,EU\n3B8,Mauri");
  ASSERT_EQ(list.entries.size(), 1u);
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_EQ(list.problems[0], "line 2: fewer than four items");
}

// A range steps the last character through the codes and keeps digits and letters. KH6XX shows the
// cut to four characters. A prefix with a leading "*" gives an empty list without a problem, while
// a malformed range gives an empty list and a problem text.
TEST(BeamheadDatTest, RangesExpandToTheirLettersAndDigits) {
  const struct {
    const char* prefix;
    std::vector<std::string> expected;
    bool malformed;
  } cases[] = {
      {"K0-K2", {"K0", "K1", "K2"}, false},
      {"VE1-VE9", {"VE1", "VE2", "VE3", "VE4", "VE5", "VE6", "VE7", "VE8", "VE9"}, false},
      {"9-A", {"9", "A"}, false},  // : ; < = > ? @ are skipped
      {"W5-W5", {"W5"}, false},
      {"DL", {"DL"}, false},
      {"KH6XX", {"KH6X"}, false},
      {"*VK0", {}, false},
      {"-K", {}, true},
      {"K-", {}, true},
      {"K2-K0", {}, true},
      {"A-B-C", {}, true},
  };
  for (const auto& c : cases) {
    // Made anew for each case, since an empty text after the call is what marks the prefix as well
    // formed.
    std::string problem;
    EXPECT_EQ(TablePrefixes(c.prefix, &problem), c.expected) << c.prefix;
    EXPECT_EQ(!problem.empty(), c.malformed) << c.prefix << ": " << problem;
  }
}

TEST(BeamheadDatTest, ARangeToTheLastCodeStopsThere) {
  // Nothing after "K\xFE" reaches "K\xFF\xFF": the stepping ends at code 255.
  std::string problem;
  // The codes from F0 to FF are neither digits nor letters, so this range is well formed and still
  // yields nothing.
  const std::vector<std::string> prefixes = TablePrefixes("K\xF0-K\xFF\xFF", &problem);
  EXPECT_TRUE(problem.empty());
  EXPECT_TRUE(prefixes.empty());
  // A0 to B steps A0 ... A\xFF and ends: ten digits and 52 letters.
  const std::vector<std::string> wide = TablePrefixes("A0-B", &problem);
  ASSERT_EQ(wide.size(), 62u);
  EXPECT_EQ(wide.front(), "A0");
  // Small letters have the highest codes kept, so "Az" comes last. B is not in the list, because
  // the stepping never carries into the first character.
  EXPECT_EQ(wide.back(), "Az");
}

}  // namespace
}  // namespace kesto::vandrell
