// The spot lines of the cluster programs in their own columns, the lines
// that are no spots, the text decoding, and the telnet line reader with its
// refusals, escaped bytes, sub-negotiations and over-long lines.
#include "kesto/cluster/spot_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesto/cluster/telnet_lines.h"

namespace kesto::cluster {
namespace {

TEST(SpotLineTest, ParsesTheLayoutsOfTheClusterPrograms) {
  struct Case {
    const char* line;
    const char* spotter;
    double khz;
    const char* call;
    const char* comment;
    const char* time;
    const char* locator;
  };
  const Case cases[] = {
      // DX Spider
      {"DX de W3LPL:     14025.0  JA1ABC       CQ CQ up 2                     1234Z", "W3LPL",
       14025.0, "JA1ABC", "CQ CQ up 2", "1234", ""},
      // DX Spider with the spotter's locator
      {"DX de PA3EZL:    28005.0  9M6XRO       cq cq                          1246Z JO22", "PA3EZL",
       28005.0, "9M6XRO", "cq cq", "1246", "JO22"},
      // AR-Cluster
      {"DX de K4ZGB:     14195.0  4U1UN        Very strong signal in GA       1435Z FM03", "K4ZGB",
       14195.0, "4U1UN", "Very strong signal in GA", "1435", "FM03"},
      // CC Cluster, lower-case call, a six-character locator
      {"DX de VE7CC:      7150.0  dl/w1abc     portable                       0817Z CN89kg",
       "VE7CC", 7150.0, "DL/W1ABC", "portable", "0817", "CN89kg"},
      // RBN skimmer
      {"DX de DK8NE-#:   14029.9  EA8DO        CW    14 dB  25 WPM  CQ      1235Z", "DK8NE-#",
       14029.9, "EA8DO", "CW    14 dB  25 WPM  CQ", "1235", ""},
      // a long spotter running into the frequency; no comment
      {"DX de LONGCALL-2:14025.0  OH2BH                                       2359Z", "LONGCALL-2",
       14025.0, "OH2BH", "", "2359", ""},
      // a comment ending in a word shaped like a locator, then the time
      {"DX de N1FXP:     1840.0  AB8DD        EL86XQ<>EN80                    0446Z", "N1FXP",
       1840.0, "AB8DD", "EL86XQ<>EN80", "0446", ""},
      // trailing blanks, as some nodes send them
      {"DX de G4ABC:    144300.0  F6XYZ        tropo JN18                     0000Z   ", "G4ABC",
       144300.0, "F6XYZ", "tropo JN18", "0000", ""},
  };
  for (const Case& c : cases) {
    auto spot = ParseSpotLine(c.line);
    ASSERT_TRUE(spot.has_value()) << c.line;
    EXPECT_EQ(spot->spotter, c.spotter) << c.line;
    EXPECT_DOUBLE_EQ(spot->khz, c.khz) << c.line;
    EXPECT_EQ(spot->call, c.call) << c.line;
    EXPECT_EQ(spot->comment, c.comment) << c.line;
    EXPECT_EQ(spot->time, c.time) << c.line;
    EXPECT_EQ(spot->locator, c.locator) << c.line;
  }
}

TEST(SpotLineTest, RefusesWhatIsNoSpot) {
  const char* lines[] = {
      "To ALL de G4ABC: DX de W1AW: 14025.0 FAKE1 looks like a spot 1200Z",
      "WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
      "WCY de DK0WCY-1 <17> : K=2 expK=1 A=8 R=89 SFI=168 SA=eru GMF=qui Au=no",
      "W1AW de G4ABC 1200Z : hello",
      "DX de BROKEN: notafreq FAKE2 comment 1200Z",
      "DX de NOTIME:    14025.0  FAKE3        comment without a time",
      "DX de BADTIME:   14025.0  FAKE4        comment                        2460Z",
      "DX de W1AW:      14025.0  NODIGIT      no digit in the call           1200Z",
      "DX de W1AW:      14025.0  W1AW;RM      a call with a semicolon        1200Z",
      "DX de W1AW:      14025.0  ABCDEFGH12345X  a call too long             1200Z",
      "DX de W1AW:         50.0  W1XYZ        below every band               1200Z",
      "DX de W1AW:    14025.0.5  W1XYZ        two points                     1200Z",
      "DX de :          14025.0  W1XYZ        no spotter                     1200Z",
      "DX de W1 AW:     14025.0  W1XYZ        a blank in the spotter         1200Z",
      "DX de W1AW       14025.0  W1XYZ        no colon                       1200Z",
      "DX de W1AW:",
      "",
  };
  for (const char* line : lines) EXPECT_FALSE(ParseSpotLine(line).has_value()) << line;
}

TEST(SpotLineTest, TextIsUtf8OrCodePage437) {
  // UTF-8 "Köln" becomes code page 437 0x94; a character the code page lacks
  // a question mark; bytes that are not UTF-8 stay as they are.
  EXPECT_EQ(ClusterText("K\xC3\xB6ln"), "K\x94ln");
  EXPECT_EQ(ClusterText("\xE2\x82\xAC 5"), "? 5");
  EXPECT_EQ(ClusterText("K\x94ln \xFF"), "K\x94ln \xFF");
  EXPECT_EQ(ClusterText("\xC3"), "\xC3");  // a sequence cut short
  EXPECT_EQ(ClusterText("a\x07"
                        "b\tc\x7F"),
            "a b c ");
  EXPECT_EQ(ClusterText(std::string(600, 'x')).size(), kMaxLineBytes);
}

TEST(TelnetLinesTest, RefusesOptionsOnceAndKeepsTheLines) {
  TelnetLines telnet;
  std::vector<std::string> lines;
  std::string replies;
  auto keep = [&lines](std::string_view line) { lines.emplace_back(line); };
  // WILL ECHO, DO NAWS, a sub-negotiation, WONT and DONT, NOP, an escaped
  // 255, and the same offers again.
  using namespace std::string_literals;
  const std::string in = "ab\xFF\xFB\x01"s + "cd\xFF\xFD\x1F\r\n"s +
                         "\xFF\xFA\x1F\x00\x50\xFF\xF0"s + "ef\xFF\xFC\x01\xFF\xFE\x03\xFF\xF1"s +
                         "g\xFF\xFFh\n"s + "\xFF\xFB\x01\xFF\xFD\x1F"s + "login: "s;
  telnet.Feed(std::string_view(in.data(), in.size()), replies, keep);
  EXPECT_EQ(lines, (std::vector<std::string>{"abcd", "efg\xFFh"}));
  EXPECT_EQ(replies, "\xFF\xFE\x01\xFF\xFC\x1F");  // DONT ECHO, WONT NAWS, once each
  EXPECT_EQ(telnet.partial(), "login: ");
}

TEST(TelnetLinesTest, CutsLongLinesAndSurvivesSplitCommands) {
  TelnetLines telnet;
  std::vector<std::string> lines;
  std::string replies;
  auto keep = [&lines](std::string_view line) { lines.emplace_back(line); };
  telnet.Feed(std::string(2048, 'x') + "\nnext\n", replies, keep);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(kMaxLineBytes, 'x'));
  EXPECT_EQ(lines[1], "next");
  // A command split over two reads.
  telnet.Feed("a\xFF", replies, keep);
  telnet.Feed("\xFB", replies, keep);
  telnet.Feed(
      "\x18"
      "b\n",
      replies, keep);
  EXPECT_EQ(lines.back(), "ab");
  EXPECT_EQ(replies, "\xFF\xFE\x18");
  // A sub-negotiation never closed ends after kMaxLineBytes bytes.
  telnet.Feed("\xFF\xFA" + std::string(kMaxLineBytes, 'z') + "\n" + "after\n", replies, keep);
  EXPECT_EQ(lines.back(), "after");
}

}  // namespace
}  // namespace kesto::cluster
